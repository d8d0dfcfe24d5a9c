#pragma once
// The robots' screen faces, generated in code and registered as textures of
// every world under these names (content names them in the robot templates).
namespace zapper::RobotFaces {

inline constexpr const char* kAlly = "Face_Ally";
inline constexpr const char* kCrazy = "Face_Crazy";
inline constexpr const char* kEnemy = "Face_Enemy";
inline constexpr const char* kNeutral = "Face_Neutral";
inline constexpr const char* kStun = "Face_Stun";
inline constexpr const char* kDead = "Face_Dead";
inline constexpr const char* kTransision = "Face_Transision";

}  // namespace zapper::RobotFaces
