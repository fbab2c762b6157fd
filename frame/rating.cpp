/*
 * Raises the stored start count by one on each call and, on a start where it equals the caller's
 * threshold, puts up an alert whose answer arrives in a callback. The callback rewrites the count,
 * which decides whether later starts can match again, and then saves.
 */
#include "frame/rating.h"

#include "engine/config.h"
#include "engine/runtime.h"
#include "engine/widgets/dialogs.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

bool countStartAndAskRating(int askAt, const std::string& reviewUrlSetting) {
  auto& a = app();
  int count = checkedInt(a.mySettings, "timesrun", 0) + 1;
  a.mySettings["timesrun"] = count;
  // Equality, not a minimum: with askAt 3, a count of 4 or more asks nothing until something
  // lowers it.
  if (count != askAt) return false;
  gui::showAlert(tr("Like Quorvane") + "?", tr("Please let us know what you think"), {"OK", tr("Later")},
                 [reviewUrlSetting](int button) {
                   auto& app = frame::app();
                   if (button == 0) return;
                   if (button == 1) {
                     if (eng::rt().device().platformName == "iPhone OS") {
                       gui::openUrl(eng::setting(reviewUrlSetting));
                     } else {
                       gui::showRatingPrompt({"google", "samsung", "amazon", "nook"});
                       app.mySettings["timesrun"] = 5;
                     }
                   } else {
                     app.mySettings["timesrun"] = 1;
                   }
                   PlayerRecords(app).save(Record::settings);
                 });
  return true;
}

}  // namespace frame
