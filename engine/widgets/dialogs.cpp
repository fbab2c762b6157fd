// Native dialogs as the kit's own modal boxes.
#include "engine/widgets/dialogs.h"

#include "engine/widgets/kit.h"

namespace gui {

namespace {

// Settles the open dialog once: records the answer and runs its callback.
void settle(int answer) {
  Kit& k = kit();
  // An answer other than -1 means the dialog has been settled, so a second call changes nothing
  // and the callback runs once.
  if (k.dialogs.empty() || k.dialogs.back().answer != -1) return;
  k.dialogs.back().answer = answer;
  // The callback is taken out before it runs because it may open the next dialog, which stores its
  // own. Clearing the field afterwards would wipe that one.
  auto done = std::move(k.dialogDone);
  k.dialogDone = nullptr;
  if (done) done(answer);
}

void dismissOnBack(Widget* box) {
  // Newer than the app's back-key listener, so asked first while the box is open.
  eng::rt().input().addKeyListener(
      [](const eng::KeyEvent& e) {
        // Returning false passes other keys, and the back key's other phases, on to later
        // listeners.
        if (e.keyName != "back" || e.phase != "down") return false;
        answerDialog(0);
        return true;
      },
      eng::Owners(box->root->lifetime()));
}

}  // namespace

void showAlert(const std::string& title, const std::string& body, std::vector<std::string> buttons,
               std::function<void(int)> onDone) {
  Kit& k = kit();
  // The old box goes before its callback is told 0, so that callback finds the box's name free.
  if (dialogOpen()) {
    destroy(DIALOG_BOX);
    settle(0);
  }
  if (buttons.size() > 2) buttons.resize(2);
  k.dialogs.push_back(DialogRecord{"alert", title, body, buttons, -1});
  k.dialogDone = std::move(onDone);
  ConfirmOptions o;
  o.title = title;
  o.text = body;
  o.width = "60%";
  o.fadeIn = 150;
  for (size_t i = 0; i < buttons.size(); ++i) o.buttons.push_back({buttons[i], i == 0 ? 15 : 16});
  o.onButton = [](int n) { settle(n); };
  dismissOnBack(newConfirmBox(DIALOG_BOX, o));
}

void showRatingPrompt(const std::vector<std::string>& stores) {
  std::string joined;
  for (auto& s : stores) joined += (joined.empty() ? "" : ",") + s;
  eng::rt().deviceCalls().record("ratingPrompt:" + joined);
  Kit& k = kit();
  if (dialogOpen()) {
    destroy(DIALOG_BOX);
    settle(0);
  }
  std::vector<std::string> buttons{"1", "2", "3", "4", "5", "Not now"};
  k.dialogs.push_back(DialogRecord{"rating", "Rate Quorvane", "Enjoying Quorvane?|Tap a star to rate it.", buttons, -1});
  k.dialogDone = [](int n) {
    if (n >= 1 && n <= 5) eng::rt().deviceCalls().record("rating:" + std::to_string(n));
  };
  WindowOptions wo;
  wo.width = "46%";
  wo.height = Len(220);
  wo.caption = "Rate Quorvane";
  wo.fadeIn = 150;
  auto* win = newWindow(DIALOG_BOX, {}, wo);
  TextBoxOptions to;
  to.text = k.dialogs.back().text;
  to.align = "center";
  to.width = "100%";
  to.y = 4;
  to.x = 0;
  newTextBox(std::string(DIALOG_BOX) + ":text", DIALOG_BOX, to);
  for (int i = 1; i <= 6; ++i) {
    ButtonOptions bo;
    bool star = i <= 5;
    bo.caption = star ? "\u2605" : "Not now";
    bo.fontSize = star ? 22 : 0;
    bo.width = star ? Len(46) : Len(120);
    bo.height = Len(42);
    bo.y = star ? "50%" : "bottom";
    // The stars step by 16 percent: the first stands at 10, the fifth at 74.
    bo.x = star ? Len::percent(float(i - 1) * 16.f + 10.f) : Len("center");
    bo.onRelease = [i](const Event&) {
      // The box is removed before the answer is settled, so the callback can open another dialog
      // under the same name. "Not now" is the sixth button but is answered as 0.
      destroy(DIALOG_BOX);
      settle(i == 6 ? 0 : i);
    };
    newShapeButton(std::string(DIALOG_BOX) + ":" + std::to_string(i), DIALOG_BOX, bo);
  }
  dismissOnBack(win);
}

void openUrl(const std::string& url) { eng::rt().openUrl(url); }

const std::vector<DialogRecord>& dialogs() { return kit().dialogs; }

bool dialogOpen() {
  auto& d = kit().dialogs;
  if (d.empty() || d.back().answer != -1) return false;
  if (exists(DIALOG_BOX)) return true;
  // The box went with something else (a scene's removal): it counts as dismissed.
  settle(0);
  return false;
}

void answerDialog(int button) {
  if (!dialogOpen()) return;
  if (button == 0) {
    destroy(DIALOG_BOX);
    settle(0);
    return;
  }
  // Goes through the button's own release handler, so an answer given in code takes the same path
  // as a touch. For the rating box, 6 therefore ends up recorded as 0.
  releaseButton(std::string(DIALOG_BOX) + ":" + std::to_string(button));
}

}  // namespace gui
