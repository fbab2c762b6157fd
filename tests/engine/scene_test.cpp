// Scene lifecycle, fades, removal and the ownership of registrations.
#include <gtest/gtest.h>

#include "harness/harness.h"

using harness::Harness;

namespace {

// Declare a journal before the harness: the runtime's teardown destroys the
// scenes, and they write to it.
struct Journal {
  std::vector<std::string> lines;
  // Counted apart from the lines, so clearing those between steps does not lose it.
  int loads = 0;
};

// Writes one line per lifecycle step, prefixed with its tag, so that the interleaving of two
// scenes can be compared as one list. Construction stands for the load step.
class JournalScene : public eng::Scene {
public:
  JournalScene(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {
    ++j_.loads;
    j_.lines.push_back(tag_ + ":load");
  }
  void create() override { j_.lines.push_back(tag_ + ":create"); }
  void show(eng::Phase p) override { j_.lines.push_back(tag_ + (p == eng::Phase::Will ? ":show-will" : ":show-did")); }
  void hide(eng::Phase p) override { j_.lines.push_back(tag_ + (p == eng::Phase::Will ? ":hide-will" : ":hide-did")); }
  void destroy() override { j_.lines.push_back(tag_ + ":destroy"); }

private:
  Journal& j_;
  std::string tag_;
};

// The factory may run long after this call, and again after a removal, so it copies the name; the
// journal is held by reference and has to outlive the harness.
void registerJournal(Harness& h, Journal& j, const std::string& name) {
  h.rt().scenes().registerScene(name, [&j, name] { return std::make_unique<JournalScene>(j, name); });
}

}  // namespace

TEST(UnitScenes, LifecycleOrderAcrossAChange) {
  Journal j;
  Harness h;
  registerJournal(h, j, "a");
  registerJournal(h, j, "b");
  eng::gotoScene("a", {"fade", 1});
  h.step(2);
  j.lines.clear();
  eng::gotoScene("b", {"fade", 1});
  h.step(2);
  // The new scene is loaded and created before the old one hears that it will hide, and each "did"
  // comes only after both "will" steps.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"b:load", "b:create", "a:hide-will", "b:show-will", "a:hide-did", "b:show-did"}));
  EXPECT_EQ(h.currentScene(), "b");
  // The old scene stays loaded after the change; only its view is hidden.
  EXPECT_FALSE(h.rt().scenes().find("a")->view().isVisible);
}

TEST(UnitScenes, FadeHalvesOutThenIn) {
  Journal j;
  Harness h;
  registerJournal(h, j, "a");
  registerJournal(h, j, "b");
  eng::gotoScene("a");
  h.step();
  eng::gotoScene("b", {"fade", 400});
  // Both scenes can be looked up with no step in between, because gotoScene loads the new one
  // before it returns.
  auto& a = h.rt().scenes().find("a")->view();
  auto& b = h.rt().scenes().find("b")->view();
  // The 400 ms split into 200 out and 200 in. At 100 ms "a" is half gone and "b" still clear; at
  // 300 ms "b" is 100 ms into its own half, so at 0.5; at 400 ms the change is complete.
  h.advance(100);
  EXPECT_NEAR(a.alpha, 0.5, 1e-3);
  EXPECT_FLOAT_EQ(b.alpha, 0);
  h.advance(200);
  EXPECT_NEAR(b.alpha, 0.5, 1e-3);
  EXPECT_EQ(j.lines.back(), "b:show-will");
  h.advance(100);
  EXPECT_EQ(j.lines.back(), "b:show-did");
  EXPECT_FLOAT_EQ(b.alpha, 1);
}

TEST(UnitScenes, KeptSceneShowsAgainWithoutLoadRemovedOneLoadsAgain) {
  Journal j;
  Harness h;
  registerJournal(h, j, "hub");
  registerJournal(h, j, "menu");
  eng::gotoScene("hub");
  h.step();
  eng::gotoScene("menu");
  h.step();
  eng::gotoScene("hub");
  h.step();
  EXPECT_EQ(j.loads, 2);  // hub kept: shown again without its load step
  // The hub is the scene showing at this point, and its destroy step runs within the call. The
  // menu was kept, so going there adds no load; only the hub's return raises the count from 2 to
  // 3.
  eng::removeScene("hub");
  EXPECT_EQ(j.lines.back(), "hub:destroy");
  eng::gotoScene("menu");
  h.step();
  eng::gotoScene("hub");
  h.step();
  EXPECT_EQ(j.loads, 3);
}

TEST(UnitScenes, RemovingTheCurrentSceneThenLeaving) {
  Journal j;
  Harness h;
  registerJournal(h, j, "a");
  registerJournal(h, j, "b");
  eng::gotoScene("a");
  h.step();
  eng::removeScene("a");
  // The fade has no outgoing scene left to work on, yet the change must still run through to the
  // new scene's last step.
  eng::gotoScene("b", {"fade", 1});
  h.step(2);
  EXPECT_EQ(h.currentScene(), "b");
  EXPECT_FALSE(h.rt().scenes().isLoaded("a"));
  EXPECT_EQ(j.lines.back(), "b:show-did");
}

namespace {
// Registers one of everything from its create step.
class OwningScene : public eng::Scene {
public:
  // The counter lives outside the scene, so it can still be read once the scene is gone.
  explicit OwningScene(int& fired) : fired_(fired) {}
  void create() override {
    // No owner is passed to any of these calls: made during create, they fall to the scene. Each
    // callback captures this, so one that ran after the scene's destruction would use a dead
    // object. The 0 makes the timer repeat without end.
    eng::performWithDelay(100, [this](const eng::TimerEvent&) { ++fired_; }, 0);
    eng::addEnterFrame([this] { ++fired_; });
    auto r = eng::newRect(&view(), 0, 0, 10, 10);
    eng::TransitionParams p;
    p.x = 100;
    // Long enough to be still running when the test removes the scene at 200 ms, and short enough
    // to complete within the 2000 ms that follow if it survived.
    p.time = 1000;
    p.onComplete = [this](eng::DisplayObject&) { ++fired_; };
    eng::transitionTo(r, p);
    eng::addKeyListener([this](const eng::KeyEvent&) {
      ++fired_;
      return true;
    });
  }

private:
  int& fired_;
};
}  // namespace

TEST(UnitOwnership, NothingADestroyedSceneOwnedRunsAfterwards) {
  Harness h;
  int sceneFired = 0, appFired = 0;
  h.rt().scenes().registerScene("owning", [&] { return std::make_unique<OwningScene>(sceneFired); });
  eng::gotoScene("owning");
  // App-owned registrations survive scene changes.
  eng::performWithDelay(100, [&](const eng::TimerEvent&) { ++appFired; }, 0, eng::Owners(h.rt().appOwner()));
  h.advance(200);
  EXPECT_GT(sceneFired, 0);
  eng::removeScene("owning");
  int before = sceneFired;
  h.advance(2000);
  // The scene's key listener returns true, so a false here shows that it is gone.
  EXPECT_FALSE(h.key("x"));
  EXPECT_EQ(sceneFired, before);
  // The app's timer runs through the removal: 2 firings in the first 200 ms and 20 in the next
  // 2000.
  EXPECT_EQ(appFired, 22);
}

TEST(UnitOwnership, CallbacksRegisterUnderTheirOwnOwner) {
  Journal j;
  Harness h;
  int fired = 0;
  registerJournal(h, j, "a");
  eng::gotoScene("a");
  h.step();
  // Held from before the removal, so that the end of the scene's lifetime can be checked when the
  // scene itself can no longer be looked up.
  auto sceneOwner = h.rt().scenes().find("a")->lifetime();
  // A timer made inside an app-owned call belongs to the app, not the scene showing.
  eng::performWithDelay(10, [&](const eng::TimerEvent&) {
    // Names no owner, so it takes that of the callback it is made in. Had it gone to scene "a",
    // removing that scene would cancel it and the count would stay 0.
    eng::performWithDelay(10, [&](const eng::TimerEvent&) { ++fired; });
  }, 1, eng::Owners(h.rt().appOwner()));
  // The outer timer has to fire before the scene is removed; otherwise the inner one would be made
  // with no scene showing and the test would prove little.
  h.step();
  eng::removeScene("a");
  h.step(3);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(sceneOwner->alive());
}

TEST(UnitOwnership, RemovedObjectReportsNoPositionAndOwnsItsTransitions) {
  Harness h;
  auto g = eng::newGroup(nullptr);
  auto child = eng::newCircle(g.get(), 5, 5, 3);
  // Removing the group removes its child as well. The test's own pointer keeps the child's memory
  // alive, so it can still be asked, but it has no place on the stage: position and bounds come
  // back empty and a transition is refused with id 0.
  g->removeSelf();
  EXPECT_TRUE(child->removed());
  EXPECT_FALSE(child->position());
  EXPECT_FALSE(child->contentBounds());
  eng::TransitionParams p;
  p.x = 10;
  EXPECT_EQ(eng::transitionTo(child, p), 0u);
  child->toFront();  // harmless
}

TEST(UnitScenes, RemovingByTheLoadedNameItselfIsSafe) {
  Journal j;
  Harness h;
  registerJournal(h, j, "a");
  eng::gotoScene("a");
  h.step();
  // A caller may pass a reference into the manager's own storage (as the
  // runtime's teardown does); the scene must still go cleanly.
  h.rt().scenes().removeAll();
  EXPECT_FALSE(h.rt().scenes().isLoaded("a"));
  EXPECT_EQ(h.currentScene(), "");
}
