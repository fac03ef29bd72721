// The traffic of the game scene: the spawner, the eight set templates with their slots, the
// occupant templates (traffic cars, police, license), the star pickup and the hint line.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/player/CarManager.h"
#include "game/traffic/CarSelect.h"
#include "game/traffic/Lane.h"
#include "game/traffic/StarsController.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/Settings.h"
#include "scene/WorldLayout.h"
#include "scene/art/SpriteNames.h"
#include "scene/traffic/Flasher.h"
#include "scene/traffic/TrafficReply.h"
#include "scene/traffic/TrafficWiring.h"

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// Designer values.
constexpr float kDefaultCarSpeed = 15.0f;  // replaced by the level table at level start
constexpr float kHintLineY = 0.0f;         // a set's hint is given when it reaches mid-screen
constexpr Vec2 kCarSize{layout::kCarWidth, layout::kCarLength};
constexpr Vec2 kLicenseSize{3.2f, 2.4f};
constexpr Vec2 kStarSize{2.2f, 2.2f};
constexpr int kTrafficSortingOrder = 20;
constexpr Color kWhite{1, 1, 1, 1};

// The sign of x matters beyond placement: SetTemplate also uses it to choose the side to which the
// slot's throw curve leads.
struct LaneSlot {
    const char* name;
    float x;
};
constexpr LaneSlot kExtremeLeft{"ExtremeLeft", layout::kLaneExtremeLeftX};
constexpr LaneSlot kLeft{"Left", layout::kLaneLeftX};
constexpr LaneSlot kRight{"Right", layout::kLaneRightX};
constexpr LaneSlot kExtremeRight{"ExtremeRight", layout::kLaneExtremeRightX};

// Lanes of set types 1 to 8.
const std::vector<LaneSlot>& SetLanes(int type) {
    // Built once, at the first call, and handed out by reference. The entry index is the type less
    // one: types 1 to 4 fill one lane and 5 to 8 fill two, so type 5 reads entry 4, ExtremeLeft
    // with Right.
    static const std::array<std::vector<LaneSlot>, 8> lanes{{
        {kExtremeLeft},
        {kLeft},
        {kRight},
        {kExtremeRight},
        {kExtremeLeft, kRight},
        {kLeft, kExtremeRight},
        {kLeft, kRight},
        {kExtremeLeft, kExtremeRight},
    }};
    // The type must be 1 to 8, since the index is not range-checked here.
    return lanes[static_cast<std::size_t>(type - 1)];
}

// The picture is chosen when the object is built, not when its template is made, so a template run
// after a settings change uses the new choice.
engine::SpriteRenderer& AddPicture(GameObject& obj, const char* sprite, Color color, Vec2 size, int order) {
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Settings::Picture(sprite);  // with colour assist, the patterned picture
    renderer.color = color;
    renderer.size = size;
    renderer.sortingOrder = order;
    return renderer;
}

// Occupants are kinematic trigger boxes the size of their picture; the player cars are the
// dynamic bodies, so the pair reports contacts.
void AddTriggerBox(GameObject& obj, Vec2 size) {
    auto& body = obj.AddComponent<engine::PhysicsBody>();
    body.bodyType = engine::PhysicsBody::BodyType::Kinematic;
    body.gravityScale = 0;
    auto& box = obj.AddComponent<engine::BoxTrigger>();
    box.size = size;
    box.isTrigger = true;
}

// Builds a child with its own renderer and Flasher. Sprite and colour are not set on the renderer,
// because the Flasher writes both from its looks; size, order and flip are left alone by it and so
// are set here.
GameObject& AddFlashingLight(Scene& scene, GameObject& parent, const char* name, Vec3 local, Vec2 size,
                             Flasher::Look on, Flasher::Look off, float halfPeriod, bool active) {
    GameObject& light = scene.CreateObject(name, &parent);
    light.transform().SetLocalPosition(local);
    auto& picture = light.AddComponent<engine::SpriteRenderer>();
    picture.size = size;
    // One above the occupants' order, 21 against 20, so the light is drawn over the car it belongs
    // to.
    picture.sortingOrder = kTrafficSortingOrder + 1;
    // The car pictures are flipped to face up the road; overlays follow them.
    picture.flipY = true;
    auto& flasher = light.AddComponent<Flasher>();
    flasher.target = &picture;
    flasher.on = on;
    flasher.off = off;
    // Must be above zero: Flasher::Update subtracts whole cycles of twice this value in a loop,
    // which would not end with a zero step.
    flasher.halfPeriod = halfPeriod;
    // Done last, when the flasher already has its target and both looks.
    light.SetShown(active);
    return light;
}

// The part every road occupant shares: tag, picture, trigger box, behaviour.
TrafficCarContoller& BuildOccupant(GameObject& root, const char* tag, const char* sprite, Color color,
                                   Vec2 size) {
    root.tag = tag;
    auto& picture = AddPicture(root, sprite, color, size, kTrafficSortingOrder);
    AddTriggerBox(root, size);
    auto& behaviour = root.AddComponent<TrafficCarContoller>();
    behaviour.sr = &picture;
    return behaviour;
}

// A traffic car or police vehicle. Traffic drives up the road slower than the player, so its
// picture faces up: a car moving left tilts its nose left. Blinkers sit at the front corners,
// the exhaust at the back.
TrafficCarContoller& BuildCar(Scene& scene, GameObject& root, const char* tag, const char* sprite) {
    // The renderer comes back through behaviour.sr, which is why the flip can be set after the
    // shared part is built.
    auto& behaviour = BuildOccupant(root, tag, sprite, kWhite, kCarSize);
    behaviour.sr->flipY = true;
    // Both looks use the same picture and differ in alpha alone, so a blinker in its dark half
    // stays faintly visible at 0.1 instead of vanishing.
    const Flasher::Look lit{engine::Sprites::Find(sprites::kBlinker), kWhite};
    const Flasher::Look dark{engine::Sprites::Find(sprites::kBlinker), Color{1, 1, 1, 0.1f}};
    // Offsets from the car's centre to a front corner, pulled in by 0.2 across and 0.5 along. A
    // car 2 wide and 4 long would get lights at x -0.8 and 0.8, y 1.5. Flipping the picture does
    // not move children, so positive y is the front.
    const float fx = kCarSize.x * 0.5f - 0.2f;
    const float fy = kCarSize.y * 0.5f - 0.5f;
    // Both blinkers start hidden and are handed to the behaviour. At 0.2 seconds per look a full
    // blink takes 0.4 seconds.
    behaviour.indicatorLeft =
        &AddFlashingLight(scene, root, "indicatorLeft", Vec3{-fx, fy, 0}, Vec2{1, 1}, lit, dark, 0.2f, false);
    behaviour.indicatorRight =
        &AddFlashingLight(scene, root, "indicatorRight", Vec3{fx, fy, 0}, Vec2{1, 1}, lit, dark, 0.2f, false);

    GameObject& smoke = scene.CreateObject("smoke", &root);
    // Half a length behind the centre, which is the rear edge of the picture.
    smoke.transform().SetLocalPosition(Vec3{0, -kCarSize.y * 0.5f, 0});
    auto& particles = smoke.AddComponent<engine::ParticleEmitter>();
    // Puffs are simulated in the smoke object's own space, so those already emitted travel with
    // the car instead of staying behind on the road.
    particles.simulationSpace = engine::ParticleEmitter::Space::Local;
    particles.sprite = engine::Sprites::Find(sprites::kSmokePuff);
    particles.loop = true;
    // With a lifetime of 0.6 this keeps about five puffs alive at a time (8 x 0.6 = 4.8).
    particles.emissionRate = 8;
    particles.lifetime = 0.6f;
    particles.speedMin = 0.5f;
    particles.speedMax = 1.2f;
    // A 40 degree fan centred on 270, which is straight down when angles run counter-clockwise
    // from the x axis: away from the car's rear.
    particles.angleMin = 250;
    particles.angleMax = 290;
    particles.startSize = 0.6f;
    particles.endSize = 1.4f;
    // Alpha runs from 0.5 to 0 while the puff grows from 0.6 to 1.4, so it thins out and is
    // invisible by the time it expires.
    particles.startColor = Color{1, 1, 1, 0.5f};
    particles.endColor = Color{1, 1, 1, 0};
    // One below the car, 19 against 20, so puffs come out from under the bodywork.
    particles.sortingOrder = kTrafficSortingOrder - 1;
    particles.Play();
    behaviour.smoke = &particles;
    behaviour.useLocal = true;
    return behaviour;
}

// The closure keeps the pointer, not a copy of the text, so the sprite name must outlive the
// template. Nothing is created until the template is run.
Scene::Template TrafficCarTemplate(const char* sprite) {
    return [sprite](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("TrafficCar", parent);
        BuildCar(scene, root, "Traffic", sprite);
        return root;
    };
}

// The same build as a traffic car, blinkers and smoke included; the "Defaulter" tag and the light
// bar are what set it apart.
Scene::Template PoliceTemplate() {
    return [](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("PoliceCar", parent);
        BuildCar(scene, root, "Defaulter", sprites::kPoliceCar);
        // The light bar overlay flips between its two frames.
        const Flasher::Look a{engine::Sprites::Find(sprites::kPoliceLightFrames[0]), kWhite};
        // Both looks are white, so here the picture changes and the colour does not, the reverse
        // of the blinkers.
        const Flasher::Look b{engine::Sprites::Find(sprites::kPoliceLightFrames[1]), kWhite};
        // The overlay has the car's full size and no offset, so its frames must line up with the
        // car picture. It is shown from the start and swaps every 0.15 seconds.
        AddFlashingLight(scene, root, "lightBar", Vec3{}, kCarSize, a, b, 0.15f, true);
        return root;
    };
}

// A short-lived burst where a license is picked up.
Scene::Template LicenseBurstTemplate() {
    return [](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("LicenseBurst", parent);
        auto& ring = AddPicture(root, sprites::kLicenseBurst, kWhite, Vec2{5, 5}, kTrafficSortingOrder + 2);
        // The ring is 5 units wide, so scaling from 0.4 to 1.2 grows it from 2 to 6 units while it
        // fades out over the same 0.35 seconds.
        root.transform().SetLocalScale(Vec3{0.4f, 0.4f, 1});
        engine::Tweens::ToScale(root, Vec3{1.2f, 1.2f, 1}, 0.35f);
        // The fade callback holds a Ref and looks it up at each step, so a renderer destroyed
        // midway is skipped rather than written to.
        engine::Ref<engine::SpriteRenderer> picture(&ring);
        engine::Tweens::Blend(root, 1.0f, 0.0f, 0.35f, [picture](float a) {
            if (engine::SpriteRenderer* r = picture.get()) r->color.a = a;
        });
        engine::Ref<GameObject> self(&root);
        // Removal comes 0.05 seconds after the tweens end, so the burst is already transparent.
        // The check covers an object that was destroyed earlier by something else.
        engine::Tweens::CallAfter(root, 0.4f, [self] {
            if (self) engine::Destroy(*self.get());
        });
        return root;
    };
}

// Uses BuildOccupant directly, so a license has the shared tag, trigger box and behaviour but no
// flip, blinkers or smoke from BuildCar.
Scene::Template LicenseTemplate() {
    return [](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("License", parent);
        auto& behaviour = BuildOccupant(root, "License", sprites::kLicense, kWhite, kLicenseSize);
        // The effect is stored as a template, so no burst object exists until something runs it.
        behaviour.destroyEffect = LicenseBurstTemplate();
        return root;
    };
}

// A star carries StarsController instead of the occupants' TrafficCarContoller. Its glow is drawn
// at 18 and the star at 19, both under the cars at 20.
Scene::Template StarTemplate() {
    return [](Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("Star", parent);
        root.tag = "Star";
        GameObject& glow = scene.CreateObject("glow", &root);
        AddPicture(glow, sprites::kStarGlow, kWhite, Vec2{3.2f, 3.2f}, kTrafficSortingOrder - 2);
        AddPicture(root, sprites::kStar, kWhite, kStarSize, kTrafficSortingOrder - 1);
        // The box takes the star's 2.2 size, not the glow's 3.2, so touching the glow alone does
        // not count as contact.
        AddTriggerBox(root, kStarSize);
        root.AddComponent<StarsController>();
        return root;
    };
}

// The throw curve of a slot, in the slot's frame: off the road to the slot's own side, forwards.
// Order: start, control near the end, control near the start, end.
std::array<Vec3, 4> ThrowPath(float side) {
    // The outer control comes before the inner one. Read as a plain cubic in index order, the
    // curve would be pulled to 13 first and then back towards 5, so a reader has to take the
    // points as 0, 2, 1, 3. For a left slot, side is -1 and the end is (-20, 12).
    return {Vec3{0, 0, 0}, Vec3{side * 13.0f, 10.0f, 0}, Vec3{side * 5.0f, 8.0f, 0},
            Vec3{side * 20.0f, 12.0f, 0}};
}

// Makes the empty frame of a set: a Lane on the root and one CarSelect child per lane, each with
// its own throw points. Cars and licenses are not created here.
Scene::Template SetTemplate(int type) {
    return [type](Scene& scene, GameObject* parent) -> GameObject& {
        char name[16];
        // "TrafficSet8" needs 12 bytes with its terminator, so the names of types 1 to 8 fit the
        // 16.
        std::snprintf(name, sizeof name, "TrafficSet%d", type);
        GameObject& root = scene.CreateObject(name, parent);
        auto& set = root.AddComponent<Lane>();
        set.laneType = type;
        set.carSelect.reserve(SetLanes(type).size());
        for (const LaneSlot& lane : SetLanes(type)) {
            // A short name: longer ones would cost a heap string for every set spawned.
            GameObject& slotObject = scene.CreateObject("CarSelect", &root);
            // The offset is relative to the set's root, so moving the root carries its slots and
            // their throw points along.
            slotObject.transform().SetLocalPosition(Vec3{lane.x, 0, 0});
            auto& slot = slotObject.AddComponent<CarSelect>();
            slot.laneName = lane.name;
            // A lane at x below zero throws left; zero or more throws right.
            const std::array<Vec3, 4> path = ThrowPath(lane.x < 0 ? -1.0f : 1.0f);
            for (std::size_t i = 0; i < path.size(); ++i) {
                GameObject& point = scene.CreateObject("pathPoint" + std::to_string(i), &slotObject);
                point.transform().SetLocalPosition(path[i]);
                // Filled in ThrowPath's order, which gives each index its role on the curve. The
                // points are children of the slot, so the same numbers serve whichever lane it
                // stands in.
                slot.pathPoints[i] = &point;
            }
            // Slots go in by SetLanes order, and TrafficReply searches carSelect in that order, so
            // it decides which occupant represents a set with two.
            set.carSelect.push_back(&slot);
        }
        return root;
    };
}

// Accepts a range whose elements convert to int and gives their decimal texts; an empty range
// gives an empty list.
template <class T>
engine::Value IntList(const T& list) {
    std::vector<std::string> out;
    for (int v : list) out.push_back(std::to_string(v));
    return out;
}

// Each row reads the manager when it is queried, not when it is registered, so values are current.
// Once the manager is gone the rows answer "none".
void RegisterFields(TrafficManager& manager) {
    engine::Ref<TrafficManager> ref(&manager);
    auto row = [ref](const char* field, auto read) {
        engine::DriverFields::Register("TrafficManager", field, [ref, read]() -> engine::Value {
            if (TrafficManager* m = ref.get()) return read(*m);
            return std::string("none");
        });
    };
    row("trafficSpawnInterval", [](TrafficManager& m) -> engine::Value { return m.trafficSpawnInterval; });
    row("vehicleSpawnedNumber", [](TrafficManager& m) -> engine::Value { return m.vehicleSpawnedNumber; });
    row("lastSpawnedNumber", [](TrafficManager& m) -> engine::Value { return m.lastSpawnedNumber; });
    row("singleLaneList", [](TrafficManager& m) { return IntList(m.singleLaneList); });
    row("LaneOrder", [](TrafficManager& m) { return IntList(m.LaneOrder); });
    row("OrderNumber", [](TrafficManager& m) -> engine::Value { return m.OrderNumber; });
    // The raw length, which can exceed the number of items in the traffic reply, because that
    // skips sets that are gone, hidden or empty.
    row("spawnedLane",
        [](TrafficManager& m) -> engine::Value { return static_cast<int>(m.spawnedLane.size()); });
    row("spawnedStarList",
        [](TrafficManager& m) -> engine::Value { return static_cast<int>(m.spawnedStarList.size()); });
    row("time", [](TrafficManager& m) -> engine::Value { return m.time; });
    row("carRemoveWaitTime", [](TrafficManager& m) -> engine::Value { return m.carRemoveWaitTime; });
    row("removeLicense", [](TrafficManager& m) -> engine::Value { return m.removeLicense; });
    row("carSpeed", [](TrafficManager& m) -> engine::Value { return m.carSpeed; });
    row("isLearning", [](TrafficManager& m) -> engine::Value { return m.isLearning; });
    row("totalStarToSpawn", [](TrafficManager& m) -> engine::Value { return m.totalStarToSpawn; });
    row("TotalHitterSetList", [](TrafficManager& m) { return IntList(m.TotalHitterSetList); });
    row("RandomHitterSetList", [](TrafficManager& m) { return IntList(m.RandomHitterSetList); });
    row("hitterLimit", [](TrafficManager& m) -> engine::Value { return m.hitterLimit; });
    // Differs from the row above by the case of its first letter alone: that one reads the field,
    // this one calls the method, as do the rows after it.
    row("HitterLimit", [](TrafficManager& m) -> engine::Value { return m.HitterLimit(); });
    row("TrafficYetToSpawn", [](TrafficManager& m) -> engine::Value { return m.TrafficYetToSpawn(); });
    row("ExtremeLeft", [](TrafficManager& m) -> engine::Value { return m.ExtremeLeft(); });
    row("Left", [](TrafficManager& m) -> engine::Value { return m.Left(); });
    row("Right", [](TrafficManager& m) -> engine::Value { return m.Right(); });
    row("ExtremeRight", [](TrafficManager& m) -> engine::Value { return m.ExtremeRight(); });
}

// Looks the CarManager up afresh at each call, so the line follows the cars if they move; with no
// CarManager the layout's fixed line stands in.
float PlayerCarsY() {
    if (auto* cars = engine::FindFirstOfType<CarManager>()) return cars->transform().position().y;
    return layout::kPlayerCarY;
}

// Who listens to what the sets report: the screens and the sound, as each set passes.
void ListenToTheSets(TrafficReports& reports) {
    // Instance() is asked when a report arrives, not while listening is set up, so the screens and
    // the sound may be built after this, but must exist by the first report.
    reports.streakGrew.Add([](Lane&) { ActionManager::Instance()->ScaleStreakText(true); });
    reports.hintDue.Add([](Lane&) { ActionManager::Instance()->ShowTutHand(); });
    reports.licenseMissed.Add([](TrafficCarContoller&) {
        AudioManager* audio = AudioManager::Instance();
        audio->SFXOneShotSound(audio->licenseMiss);
    });
    reports.licenseMissed.Add([](TrafficCarContoller&) {
        ActionManager* actions = ActionManager::Instance();
        // The image passed is the one BuildAlerts creates with zero alpha, so it stays unseen
        // until a miss.
        actions->StreakMissed(actions->streakMissed);
    });
}

}  // namespace

// Creates just two scene objects, the manager and the hint line; sets, cars, licenses and stars
// are handed over as templates for later spawning.
void BuildTrafficObjects(Scene& scene) {
    GameObject& root = scene.CreateObject("TrafficManager");
    auto& manager = root.AddComponent<TrafficManager>();
    ListenToTheSets(manager.reports);
    // The same shift as in SetLanes: lanes[4] builds type 5.
    for (int type = 1; type <= 8; ++type)
        manager.lanes[static_cast<std::size_t>(type - 1)] = SetTemplate(type);
    manager.licenseObj = LicenseTemplate();
    manager.star = StarTemplate();
    // One template per sprite name, so a name added to the table becomes another vehicle to choose
    // from.
    for (const char* sprite : sprites::kTrafficCars) manager.vehicles.push_back(TrafficCarTemplate(sprite));
    manager.defaulters.push_back(PoliceTemplate());
    manager.carSpeed = kDefaultCarSpeed;
    // Up to 64 sets can be listed before the vector has to reallocate.
    manager.spawnedLane.reserve(64);

    // The hint line of the move hints belongs to the car holder; it is placed here beside the traffic.
    GameObject& hintLine = scene.CreateObject("typeHelperPoint");
    hintLine.transform().SetPosition(Vec3{0, kHintLineY, 0});
    // The CarManager must already be in the scene for the link to be made. A typeHelperPoint set
    // earlier is kept, and the new object is then left unlinked.
    if (auto* cars = scene.FindFirstOfType<CarManager>()) {
        if (!cars->typeHelperPoint) cars->typeHelperPoint = &hintLine;
    }

    RegisterFields(manager);
    engine::Ref<TrafficManager> ref(&manager);
    // The command ignores its argument. It takes the cars' line at each call, and answers with an
    // empty list after the manager is gone.
    engine::DriverFields::RegisterCommand("traffic", [ref](std::string_view) -> std::string {
        TrafficManager* m = ref.get();
        return m != nullptr ? TrafficReply(*m, PlayerCarsY()) : std::string("[]");
    });
}

}  // namespace scene
