/*
 * Builds the fixed surroundings of a run and later ties them to the hero. The work is in two steps
 * because the stage exists before the hero does: BuildStage creates the pools, the camera rig and
 * the terrain and returns plain pointers to the parts that need a target, and AttachHeroToStage
 * fills in those targets along with the run. The ground is registered as templates under generated
 * keys, and the terrain receives a config listing the same keys, so it can make pieces by name.
 * The scene keeps the objects; StageObjects owns nothing.
 */
#include "content/run/stage/StageContent.h"

#include <array>
#include <memory>
#include <string>

#include "creatures/hero/PlayerMoveManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ShapeRenderer.h"
#include "run/GameManager.h"
#include "run/camera/FollowCamera.h"
#include "run/camera/RotateCamera.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HealthChangeManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/world/TerrainManager.h"

namespace Quarn::Content {

namespace {

// Used both for the geometry of a piece and for the config's Length. The two must agree, or pieces
// laid end to end would overlap or leave gaps.
constexpr float kPieceLength = 20.0f;
// Half the lane is 0.8, so the steering limit of 0.75 keeps the hero's centre 0.05 inside the
// edge.
constexpr float kLaneWidth = 1.6f;
// How far from the lane's middle the hero can be steered.
constexpr float kSteerLimit = 0.75f;
// The ground is drawn beneath everything on it (a piece is longer than the view is deep).
constexpr int kGroundOrder = -1;

// Alternating shades, so the ground's movement under the hero can be seen.
constexpr std::array<Engine::Color, 4> kGroundShades = {
    Engine::Color{0.36f, 0.52f, 0.30f, 1.0f}, Engine::Color{0.32f, 0.47f, 0.27f, 1.0f},
    Engine::Color{0.36f, 0.52f, 0.30f, 1.0f}, Engine::Color{0.32f, 0.47f, 0.27f, 1.0f}};

// The one place where a ground key is formed, so the registered name and the name listed in the
// config cannot drift apart. Index 0 gives "Stage/Ground0".
std::string PieceKey(size_t index) {
    return "Stage/Ground" + std::to_string(index);
}

// One ground piece: the lane, its verges and a marker stone at its start, laid from z = 0 to
// its length.
void BuildGroundPiece(Engine::SceneObject& root, const Engine::Color& shade) {
    // The parts are made as children of the root, so moving the root moves the whole piece.
    Engine::World& world = root.GetWorld();
    Engine::SceneObject& lane = world.CreateObject("Lane", &root);
    // Shapes are centred on their node: at z = 10 a length of 20 covers 0 to 20, and at y = -0.05
    // a height of 0.1 puts the lane's surface at exactly 0.
    lane.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.05f, kPieceLength * 0.5f));
    auto& laneShape = lane.AddComponent<Engine::ShapeRenderer>();
    laneShape.size = glm::vec3(kLaneWidth, 0.1f, kPieceLength);
    laneShape.color = Engine::Color{0.62f, 0.55f, 0.42f, 1.0f};
    laneShape.sortingOrder = kGroundOrder;
    // Each verge is 4 wide and centred 0.8 + 2.0 = 2.8 from the middle, so it runs from 0.8 to 4.8
    // and meets the lane's edge without overlap. Its top lies at -0.05, a little below the lane.
    for (float side : {-1.0f, 1.0f}) {
        Engine::SceneObject& verge = world.CreateObject("Verge", &root);
        verge.GetTransform().SetLocalPosition(
            glm::vec3(side * (kLaneWidth * 0.5f + 2.0f), -0.1f, kPieceLength * 0.5f));
        auto& vergeShape = verge.AddComponent<Engine::ShapeRenderer>();
        vergeShape.size = glm::vec3(4.0f, 0.1f, kPieceLength);
        vergeShape.color = shade;
        vergeShape.sortingOrder = kGroundOrder;
    }
    Engine::SceneObject& stone = world.CreateObject("Marker", &root);
    // At x = 1.2 with a width of 0.3 the stone begins at 1.05, outside the steering limit, so the
    // hero does not walk through it. It keeps the default sorting order, as it stands on the
    // ground.
    stone.GetTransform().SetLocalPosition(glm::vec3(kLaneWidth * 0.5f + 0.4f, 0.25f, 0.0f));
    auto& stoneShape = stone.AddComponent<Engine::ShapeRenderer>();
    stoneShape.size = glm::vec3(0.3f, 0.5f, 0.3f);
    stoneShape.color = Engine::Color{0.55f, 0.55f, 0.58f, 1.0f};
}

std::shared_ptr<Map::EnvironmentConfig> RegisterGround(Engine::TemplateRegistry& templates) {
    auto config = std::make_shared<Map::EnvironmentConfig>();
    config->Length = kPieceLength;
    config->mainLightColor = Engine::Color{1.0f, 0.96f, 0.88f, 1.0f};
    // The last shade differs from the first, so the pieces still alternate when the list is
    // repeated from its end.
    for (size_t i = 0; i < kGroundShades.size(); ++i) {
        // A copy for the builder to keep, since the lambda is used after this loop has ended.
        const Engine::Color shade = kGroundShades[i];
        templates.Register(PieceKey(i),
                           [shade](Engine::SceneObject& root) { BuildGroundPiece(root, shade); });
        config->pieces.push_back(PieceKey(i));
    }
    return config;
}

// Acts only when the name is unused and the slot is still unnamed, so a layer that the project has
// already named is left as it is. Building a second stage therefore changes nothing here.
void NameObstacleLayer() {
    if (Engine::PhysicsLayers::NameToLayer("Obstacle") < 0 &&
        Engine::PhysicsLayers::NameOf(kObstacleLayer).empty()) {
        Engine::PhysicsLayers::SetName(kObstacleLayer, "Obstacle");
    }
}

}  // namespace

StageObjects BuildStage(Engine::Scene& scene, Engine::TemplateRegistry* templates,
                        Engine::Preferences* preferences) {
    NameObstacleLayer();
    StageObjects stage;

    Engine::SceneObject& pools = scene.CreateObject("Pools");
    pools.AddComponent<Game::HeroCastObjPoolManager>();
    auto& texts = pools.AddComponent<Game::HealthChangeManager>();
    // The number texts hang under a root of their own, apart from the pools object.
    texts.Text3DRoot = &scene.CreateObject("Text3DRoot");
    pools.AddComponent<Effect::EffectPoolManager>(preferences);

    Engine::SceneObject& rig = scene.CreateObject("CameraRig");
    rig.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 0.2f));
    // The hurt shake moves its own node, so neither the follow nor the boss view fights it.
    Engine::SceneObject& shake = scene.CreateObject("CameraShake", &rig);
    // The run gets the middle node as its camera root, not the rig. Rig, shake and camera are
    // nested in that order, so their movements add up.
    stage.cameraRoot = &shake;
    Engine::SceneObject& camera = scene.CreateObject("Camera", &shake);
    camera.GetTransform().SetLocalPosition(glm::vec3(0.0f, 2.4f, 0.0f));
    camera.GetTransform().SetLocalEulerAngles(glm::vec3(38.0f, 0.0f, 0.0f));
    camera.AddComponent<Engine::CameraComponent>().fieldOfViewDegrees = 60.0f;
    stage.rotate = &camera.AddComponent<Game::RotateCamera>();
    stage.rotate->bossPosOffset = glm::vec3(0.0f, 0.8f, -0.6f);
    stage.rotate->bossRot = glm::vec3(42.0f, 0.0f, 0.0f);
    stage.follow = &rig.AddComponent<Game::FollowCamera>();
    // The follow camera on the rig needs the boss-view camera, which is why that one is created
    // first.
    stage.follow->rotateCamera = stage.rotate;

    Engine::SceneObject& mapRoot = scene.CreateObject("MapRoot");
    stage.terrain = &scene.CreateObject("TerrainManager").AddComponent<Map::TerrainManager>();
    stage.terrain->mapRoot = &mapRoot;
    stage.terrain->templates = templates;
    // Without a registry no ground is registered and the default terrain is not set here, but the
    // terrain manager is still created and returned.
    if (templates != nullptr) {
        stage.terrain->defaultTerrain = RegisterGround(*templates);
    }
    return stage;
}

// Parts of the stage that are null are skipped, so a partly filled StageObjects is accepted. A
// null run is passed on as null to the movement, the boss-view camera and the terrain.
void AttachHeroToStage(const StageObjects& stage, Engine::SceneObject& heroNode,
                       Game::GameManager* run) {
    // An existing movement component is reused, so attaching the same node again updates its links
    // and does not stack a second mover.
    auto* mover = heroNode.GetComponent<Creature::Enemy::PlayerMoveManager>();
    if (mover == nullptr) {
        mover = &heroNode.AddComponent<Creature::Enemy::PlayerMoveManager>();
    }
    mover->gameManager = run;
    // The link goes both ways: the mover knows the run, and the run finds the hero's movement
    // through this field.
    if (run != nullptr) {
        run->m_PlayerMoveManager = mover;
    }
    if (stage.rotate != nullptr) {
        stage.rotate->gameManager = run;
    }
    // The whole lane but its verges: room enough to step out of a shot's line.
    mover->leftLimit = -kSteerLimit;
    mover->rightLimit = kSteerLimit;
    if (stage.follow != nullptr) {
        stage.follow->m_followTarget = &heroNode;
    }
    if (stage.terrain != nullptr) {
        stage.terrain->heroRoot = &heroNode;
        stage.terrain->gameManager = run;
    }
}

}  // namespace Quarn::Content
