#include "galactic/windows/rating.h"

#include "engine/config.h"
#include "engine/runtime.h"
#include "engine/widgets/dialogs.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"

namespace galactic {

void rateThis() {
  auto& a = frame::app();
  int count = frame::checkedInt(a.mySettings, "timesrun", 0) + 1;
  a.mySettings["timesrun"] = count;
  if (count != 4) return;
  gui::showAlert(frame::tr("Like Quorvane") + "?", frame::tr("Please let us know what you think"),
                 {"OK", frame::tr("Later")}, [](int button) {
                   auto& app = frame::app();
                   if (button == 0) return;
                   if (button == 1) {
                     if (eng::rt().device().platformName == "iPhone OS") {
                       gui::openUrl(eng::setting("galacticStoreReviewUrl"));
                     } else {
                       gui::showRatingPrompt({"google", "samsung", "amazon", "nook"});
                       app.mySettings["timesrun"] = 5;
                     }
                   } else {
                     app.mySettings["timesrun"] = 1;
                   }
                   frame::PlayerRecords(app).save(frame::Record::settings);
                 });
}

}  // namespace galactic
