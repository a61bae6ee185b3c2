/*
 * Builds small object trees, advances the engine by whole frames or by simulated seconds, and
 * compares what it then reports with a value worked out by hand or by a separate walk of the tree.
 * Probe components write into counters, into their own fields or into the lists at namespace
 * scope, and the tests read those back after stepping. Because such lists outlive a test, they
 * must be cleared before a run that is going to be compared. Changes like destroying an object or
 * loading a scene are checked after a frame has run, so the order of change, step and check
 * matters. The path and event bus tests need no frames and run without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/Application.h"
#include "engine/core/EventBus.h"
#include "engine/io/Resources.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPosition.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// One list for all probes, so it also records the order of hooks between different objects.
std::vector<std::string> g_hooks;
struct Ticker : Component {
    int fixed = 0, pauses = 0, resumes = 0;
    void FixedUpdate() override { ++fixed; }
    // The conditional picks which counter to increment: a call with true counts as a pause, one
    // with false as a resume.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};
// The tag is read when a hook runs, so hooks that fire before it is set leave entries such as
// ":Awake".
struct Hooked : Component {
    std::string tag;
    void Awake() override { g_hooks.push_back(tag + ":Awake"); }
    void OnEnable() override { g_hooks.push_back(tag + ":OnEnable"); }
    void Start() override { g_hooks.push_back(tag + ":Start"); }
    void OnDisable() override { g_hooks.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_hooks.push_back(tag + ":OnDestroy"); }
};
struct SceneObjectTest : ::testing::Test {
    TestEnvironment env;
    // gtest makes a new fixture for each test, but the list is a global and would carry over
    // entries from the test before.
    void SetUp() override { g_hooks.clear(); }
};
}  // namespace

TEST_F(SceneObjectTest, HooksFollowActivityAndDestroyIsDeferred) {
    GameObject* o = GameObject::Create("O");
    auto* h = o->AddComponent<Hooked>();
    h->tag = "h";   // Awake and OnEnable already ran inside AddComponent, before the tag was set
    EXPECT_EQ(g_hooks, (std::vector<std::string>{":Awake", ":OnEnable"}));
    g_hooks.clear();
    // This frame lets Start run; without it "h:Start" would not come first in the list checked at
    // the end.
    env.StepFrames(1);
    o->SetActive(false);
    o->SetActive(true);
    Ref<Hooked> ref = h->RefAs<Hooked>();
    GameObject::Destroy(o);
    EXPECT_FALSE(ref);                                  // empty at once
    EXPECT_NE(SceneManager::Active().roots().size(), 0u);   // but removed only at the end of the frame
    env.StepFrames(1);
    EXPECT_TRUE(SceneManager::Active().roots().empty());
    // Start comes from the first frame, the next pair from switching off and on, the last pair
    // from Destroy. Being enabled again brings neither a second Awake nor a second Start.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"h:Start", "h:OnDisable", "h:OnEnable", "h:OnDisable", "h:OnDestroy"}));
}

TEST_F(SceneObjectTest, SiblingOrderCanChangeForChildrenAndRoots) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c1 = GameObject::Create("C1", a);
    GameObject* c2 = GameObject::Create("C2", a);
    // A and B start at 0 and 1, so moving A last swaps them. C1 and C2 are numbered separately
    // under A, where the same move leaves C2 at 0.
    a->SetAsLastSibling();
    c1->SetAsLastSibling();
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    EXPECT_EQ(c2->GetSiblingIndex(), 0);
    EXPECT_EQ(SceneManager::AllRoots().back(), a);
}

TEST_F(SceneObjectTest, AwakeWaitsForTheObjectToBecomeActive) {
    GameObject* o = GameObject::Create("O");
    // Must come before AddComponent: on an active object that call runs Awake and OnEnable itself.
    o->SetActive(false);
    o->AddComponent<Hooked>();
    EXPECT_TRUE(g_hooks.empty());
    o->SetActive(true);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{":Awake", ":OnEnable"}));
}

TEST_F(SceneObjectTest, FindPathsAndKeepAcrossLoads) {
    SceneManager::Register("A", {[] {
        GameObject* canvas = GameObject::Create("Canvas");
        // The inner Create returns UIHome, which becomes the parent of Play, giving the path
        // Canvas/UIHome/Play.
        GameObject::Create("Play", GameObject::Create("UIHome", canvas));
    }, {}});
    SceneManager::LoadScene("A");
    env.StepFrames(1);
    ASSERT_NE(SceneManager::FindPath("Canvas/UIHome/Play"), nullptr);
    EXPECT_EQ(SceneManager::FindPath("Canvas/UIHome/Play")->Path(), "Canvas/UIHome/Play");
    EXPECT_EQ(SceneManager::FindPath("Canvas/Nope"), nullptr);
    GameObject* kept = GameObject::Create("Kept");
    SceneManager::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("A");
    env.StepFrames(1);
    EXPECT_NE(SceneManager::FindPath("Kept"), nullptr);
    // Kept can still be found by path but is not counted here: a kept object leaves the active
    // scene's roots.
    EXPECT_EQ(SceneManager::Active().roots().size(), 1u);   // the old Canvas is gone, the new one is there
}

TEST_F(SceneObjectTest, BackgroundLoadHoldsActivationUntilAllowed) {
    int built = 0;
    SceneManager::Register("B", {[&] { ++built; GameObject::Create("BRoot"); }, {[] {}, [] {}}});
    auto op = SceneManager::LoadSceneAsync("B");
    // Set before any frame is stepped, so that a quick preparation cannot activate the scene
    // first.
    op->allowSceneActivation = false;
    // The preparation runs on a worker thread; headless frames take no real time, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline turns a preparation that never ends into a failed check below instead of a
    // hang.
    while (op->progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
        env.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Progress stops at 0.9 while activation is held; the rest comes with the activation itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    env.StepFrames(3);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    env.StepFrames(1);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
}

TEST_F(SceneObjectTest, TweensPlayForwardAndBackWithDelay) {
    GameObject* o = GameObject::Create("T");
    auto* t = o->AddComponent<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {60, 0, 0};
    t->duration = 0.5f;
    t->delay = 0.25f;
    int finished = 0;
    t->SetOnFinished([&] { ++finished; });
    t->PlayForward();
    env.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, 0.f);   // still in its delay
    // 0.2 + 0.6 = 0.8 s, past the 0.25 s delay plus the 0.5 s duration.
    env.AdvanceSeconds(0.6);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, 60.f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    // Without the delay, 0.25 s is exactly half of the way back, so x is near 30. The tolerance of
    // 2 is one frame's travel: 60 units in 0.5 s is 2 units per 1/60 s.
    t->delay = 0;
    t->PlayBackward();
    env.AdvanceSeconds(0.25);
    EXPECT_NEAR(o->transform.anchoredPosition.x, 30.f, 2.f);
    env.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, 0.f);
    EXPECT_EQ(finished, 2);
}

// The frame steps the tweens it was told of, not the ones it finds: each case must still hold.
TEST_F(SceneObjectTest, TweensStepOnlyWhileTheirObjectIsActiveAndSurviveRestartsAndDestroys) {
    GameObject* parent = GameObject::Create("P");
    GameObject* o = GameObject::Create("T", parent);
    auto* t = o->AddComponent<TweenPosition>();
    t->to = {60, 0, 0};
    t->duration = 1.f;
    t->PlayForward();
    env.AdvanceSeconds(0.5);
    // Kept as measured, since the exact position depends on how the frames fall; the later check
    // demands that it has not moved at all.
    const float half = o->transform.anchoredPosition.x;
    EXPECT_NEAR(half, 30.f, 2.f);
    parent->SetActive(false);   // an inactive object's tween waits, and the loop may rest
    env.AdvanceSeconds(2);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, half);
    EXPECT_FALSE(Tweener::AnyPlaying());
    parent->SetActive(true);
    EXPECT_TRUE(Tweener::AnyPlaying());
    // Only active time counts: 0.5 + 0.6 = 1.1 s passes the 1 s duration, while the 2 s spent
    // inactive add nothing.
    env.AdvanceSeconds(0.6);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, 60.f);
    EXPECT_FALSE(Tweener::AnyPlaying());

    // Played again after it arrived (and was forgotten), from its finished callback too.
    int finished = 0;
    t->SetOnFinished([&] {
        // Restarts only on the first arrival; the backward run ends in this callback too and would
        // otherwise start yet another one.
        if (++finished == 1) t->PlayBackward();
    });
    // The tween already stands at its end, so one frame is enough to finish it and fire the
    // callback, whose PlayBackward must not be forgotten when the finished run is dropped.
    t->PlayForward();
    env.StepFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Tweener::AnyPlaying());
    env.AdvanceSeconds(1.1);
    EXPECT_FLOAT_EQ(o->transform.anchoredPosition.x, 0.f);
    EXPECT_EQ(finished, 2);

    // Destroyed while it plays: nothing steps it, nothing waits for it.
    t->PlayForward();
    GameObject::Destroy(o);
    env.StepFrames(2);
    EXPECT_FALSE(Tweener::AnyPlaying());
}

TEST(TweenPathTest, CurvePassesThroughItsThreePoints) {
    TweenPath path;
    path.from = {0, 0, 0};
    path.through = {50, 100, 0};
    path.to = {100, 0, 0};
    EXPECT_EQ(path.PointAt(0), path.from);
    EXPECT_EQ(path.PointAt(1), path.to);
    EXPECT_NEAR(path.PointAt(0.5f).x, 50.f, 1e-4);
    // The middle point lies on the curve and is not a control point that merely pulls it: a
    // quadratic Bezier with its control at y = 100 would reach only 50 here.
    EXPECT_NEAR(path.PointAt(0.5f).y, 100.f, 1e-4);
}

TEST(EventBusTest, ListenersLiveAsLongAsTheirSubscription) {
    int calls = 0;
    {
        // The subscription owns the listener, so the end of this block removes it and the later
        // Send finds nobody. The callback captures a local by reference, which is sound only while
        // that local outlives the subscription.
        Subscription s = EventBus::AddListener("E", [&](const std::any&) { ++calls; });
        EventBus::Send("E");
        EventBus::Send("other");
        EXPECT_EQ(calls, 1);
    }
    EventBus::Send("E");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EventBus::ListenerCount("E"), 0u);
}

TEST_F(SceneObjectTest, FixedStepsRunFiftyTimesASecondAndPauseReachesActiveComponents) {
    auto* active = GameObject::Create("A")->AddComponent<Ticker>();
    auto* inactive = GameObject::Create("B")->AddComponent<Ticker>();
    // Switched off before the first frame, so its counters must all stay at zero.
    inactive->gameObject()->SetActive(false);
    env.StepFrames(61);   // one second of 1/60 s frames after the first
    // The first frame adds no time; the other 60 make one second, which holds 50 fixed steps of
    // 0.02 s.
    EXPECT_EQ(active->fixed, 50);
    Application::SetPaused(true);
    Application::SetPaused(true);   // no change, no second call
    Application::SetPaused(false);
    EXPECT_EQ(active->pauses, 1);
    EXPECT_EQ(active->resumes, 1);
    EXPECT_EQ(inactive->pauses + inactive->resumes + inactive->fixed, 0);
}

TEST_F(SceneObjectTest, TemplatesBuildObjectsByResourcePath) {
    // A template receives the parent and returns the root of what it built; it runs afresh for
    // each Instantiate, hence two distinct objects below.
    Resources::RegisterTemplate("Prefabs/Thing", [](GameObject* parent) {
        GameObject* o = GameObject::Create("Thing", parent);
        GameObject::Create("Child", o);
        return o;
    });
    GameObject* parent = GameObject::Create("P");
    GameObject* a = Resources::Instantiate("Prefabs/Thing", parent);
    GameObject* b = Resources::Instantiate("Prefabs/Thing", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_NE(a->Find("Child"), nullptr);
    EXPECT_EQ(Resources::Instantiate("Prefabs/Missing"), nullptr);
}

namespace {
// What activeInHierarchy must say: the object and every parent active and not destroyed.
bool WalkedActive(const GameObject* o) {
    // Reads only each object's own flags on the way up to the root, so it stays independent of the
    // value being checked.
    for (; o; o = o->parent())
        if (!o->activeSelf() || o->IsDestroyed()) return false;
    return true;
}
// Sees, from inside its hooks, what its own object and a child report.
struct Watcher : Component {
    // Null until the test sets it, so the OnEnable that runs inside AddComponent records nothing.
    GameObject* child = nullptr;
    std::vector<bool> seen;
    void OnDisable() override { if (child) seen.push_back(child->activeInHierarchy()); }
    void OnEnable() override { if (child) seen.push_back(child->activeInHierarchy()); }
};
}  // namespace

TEST_F(SceneObjectTest, ActivityInTheHierarchyFollowsEveryChange) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    GameObject* d = GameObject::Create("D", c);
    GameObject* other = GameObject::Create("Other");
    auto* watcher = b->AddComponent<Watcher>();
    watcher->child = c;
    std::vector<GameObject*> all{a, b, c, d, other};
    auto check = [&](const char* step) {
        for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), WalkedActive(o)) << step << ": " << o->name;
    };
    check("made");
    a->SetActive(false);
    check("root off");
    c->SetActive(false);
    a->SetActive(true);
    check("root on, C off");
    c->SetActive(true);
    other->SetActive(false);
    // C's own flag stays on, yet C and D must turn inactive because their new ancestor is off.
    c->SetParent(other);
    check("C under an inactive parent");
    c->SetParent(b);
    check("C back");
    // The watcher on B has seen false when A went off, and false when A came back because C itself
    // was off. Moving C did not toggle B, so it added nothing; this pair adds false, then true.
    b->SetActive(false);
    b->SetActive(true);
    // Hooks already see the children's new state.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, false, false, true}));
    GameObject::Destroy(b);
    check("B destroyed");
    // D sits two levels below B: destruction reaches the whole subtree at once, before the flush.
    EXPECT_FALSE(d->activeInHierarchy());
    EXPECT_FALSE(watcher->isActiveAndEnabled());
    GameObject::FlushDestroyed();
    check("flushed");
}

namespace {
std::vector<const Component*> g_updated;
struct Counted : Component {
    std::function<void()> onUpdate;   // runs once, at the first Update
    void Update() override {
        g_updated.push_back(this);
        if (auto f = std::move(onUpdate)) {
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            // Doing this before the call also lets the callback install a new one without losing
            // it.
            onUpdate = nullptr;
            f();
        }
    }
};
// What a frame should run: every enabled component active in the hierarchy, walked in hierarchy order.
void WalkEnabled(const GameObject* o, std::vector<const Component*>& out) {
    // Ends the whole branch: nothing below an inactive or destroyed object can run.
    if (o->IsDestroyed() || !o->activeSelf()) return;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    // Children come after their parent's own components, in sibling order, so reordering siblings
    // changes the expected list.
    for (auto& child : o->children()) WalkEnabled(child.get(), out);
}
std::vector<const Component*> Expected() {
    std::vector<const Component*> out;
    // Uses all roots, since the last step moves A out of the active scene's roots while its
    // components must keep running.
    for (GameObject* root : SceneManager::AllRoots()) WalkEnabled(root, out);
    return out;
}
}  // namespace

// The frame keeps its list of components between frames; after every kind of change to the hierarchy it
// must run exactly what a fresh walk finds, in the same order.
TEST_F(SceneObjectTest, EachFrameUpdatesTheEnabledComponentsInHierarchyOrderAfterAnyChange) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* a1 = GameObject::Create("A1", a);
    GameObject* a2 = GameObject::Create("A2", a);
    GameObject* a3 = GameObject::Create("A3", a);
    std::vector<Counted*> parts;
    // A2 and B get two components each, so the order within one object is tested too. By index,
    // parts[1] is B's first and parts[6] its second.
    for (GameObject* o : {a, b, a1, a2, a3, a2, b}) parts.push_back(o->AddComponent<Counted>());
    GameObject* late = nullptr;
    // The steps build on each other: A, for example, must be active again before the Update of
    // parts[0] can create the late object.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"nothing", [] {}},
        {"a child made last sibling", [&] { a1->SetAsLastSibling(); }},
        {"a root made first sibling", [&] { b->SetAsFirstSibling(); }},
        {"a child moved to another parent, both active", [&] { a3->SetParent(b); }},
        {"a child moved to be a root", [&] { a2->SetParent(nullptr); }},
        {"an object deactivated", [&] { a->SetActive(false); }},
        {"an object activated", [&] { a->SetActive(true); }},
        {"a component disabled", [&] { parts[1]->SetEnabled(false); }},
        {"a component enabled", [&] { parts[1]->SetEnabled(true); }},
        {"a component removed", [&] { b->RemoveComponent(parts[6]); }},
        {"a component added by another's Update",
         [&] { parts[0]->onUpdate = [&] { late = GameObject::Create("Late", a); late->AddComponent<Counted>(); }; }},
        {"an object destroyed", [&] { GameObject::Destroy(a1); }},
        {"a root kept across loads", [&] { SceneManager::DontDestroyOnLoad(a); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        env.StepFrames(1);   // the change lands (destroys at the end of the frame, additions run from the next)
        // Drops what the landing frame ran, which may still reflect the old hierarchy; only the
        // next frame is compared.
        g_updated.clear();
        env.StepFrames(1);
        EXPECT_EQ(g_updated, Expected()) << name;
    }
    // Shows that the callback inside Update really ran; otherwise that step would have passed with
    // nothing added.
    EXPECT_NE(late, nullptr);
}
