#pragma once
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"
#include "game/player/CarReports.h"

class CarController;
class GameplayManager;
class PlayerHelper;
class TouchScript;

// Spawns the two player cars, places them for the level type, turns swipes and arrow keys into
// lane moves and drives the pair in and out. Sits on the car holder: moving it moves both cars.
class CarManager : public Singleton<CarManager> {
public:
    enum class CarLaneType {
        Type1 = 1,  // "Left" and "ExtremeRight"
        Type2 = 2,  // "ExtremeLeft" and "Right"
        Type3 = 3,  // "ExtremeLeft" and "ExtremeRight"
        Type4 = 4,  // "Left" and "Right"
    };
    enum class CarType { Normal = 1, Hitter = 2 };

    CarType carType = CarType::Normal;  // scene value, not used by the logic
    engine::Ref<GameplayManager> gameplayManager;
    engine::Ref<TouchScript> touchScript;  // the swipes, handed over by the scene builder
    CarReports reports;                    // what the cars met; the scene builder adds who listens
    engine::Ref<engine::GameObject> StartFromStartPos;  // holder home when a level is switched
    engine::Ref<engine::GameObject> EndToEndPos;        // holder place while playing
    engine::Ref<engine::GameObject> CarsFarEnd;         // holder target after a win
    bool correctMove = false;
    bool canControlCar = false;
    engine::Vec3 extremeRightPos;
    engine::Vec3 extremeLeftPos;
    engine::Vec3 rightPos;
    engine::Vec3 leftPos;
    float shiftSpeed = 1.0f;
    float shiftTime = 0.15f;  // a slide lasts shiftTime / shiftSpeed seconds
    float rotateTime = 0.075f;
    float clockRotateAngle = -12.0f;               // tilt of a car moving right
    float antiClockRotateAngle = 12.0f;            // tilt of a car moving left
    std::vector<engine::Scene::Template> carList;  // entry n - 1 builds car n
    engine::Ref<engine::GameObject> leftCar;
    engine::Ref<engine::GameObject> rightCar;
    engine::Ref<CarController> leftCarContoller;
    engine::Ref<CarController> rightCarController;
    engine::Ref<engine::GameObject> leftSpawnPoint;
    engine::Ref<engine::GameObject> rightSpawnPoint;
    engine::Ref<engine::GameObject> extremeLeftSpawnPoint;
    engine::Ref<engine::GameObject> extremeRightSpawnPoint;
    bool moveRight = false;
    bool moveLeft = false;
    bool spread = false;
    bool closer = false;
    bool defaulterMissed = false;
    engine::Ref<PlayerHelper> playerHelper;
    engine::Ref<engine::GameObject> typeHelperPoint;
    int nearestCarType = 0;
    CarLaneType carLaneType = CarLaneType::Type4;
    const std::string SelectedCar = "SelectedCar";
    int selectedCarNumber = 1;
    int totaCarNumber = 10;

    void PlayerSpawn();
    void GetLanePoints();
    void CarInPosition();
    void Control();
    void PlayerPosition();
    void CarOnWin();
    engine::Routine RestartLevel();
    void SetCarsTrailActive(bool setActive);
    const engine::Scene::Template& SelectedPlayer();
    engine::Transform* LeftCarSpawnPosition();
    engine::Transform* RightCarSpawnPosition();
    void ResetPayerPosition();

    int NearestCarType() const { return nearestCarType; }
    void SetNearestCarType(int type) { nearestCarType = type; }

private:
    // A copy of the selected car at `at`, riding `holder`; stored in `car`.
    engine::Ref<CarController> SpawnCar(engine::Transform& at, engine::GameObject& holder, const char* name,
                                        bool hitter, engine::Ref<engine::GameObject>& car);
    void MoveCar(engine::GameObject& car, const engine::Vec3& target, float tilt);
    void UpdateLaneType();
    void SetStartingLaneFlags();
};
