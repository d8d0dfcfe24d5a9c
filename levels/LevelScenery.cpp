#include "levels/LevelScenery.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "levels/LevelUnits.h"
#include "platform/core/Math.h"

namespace zapper::levels {

namespace {

// The room's half width and the doorway's half width, in tenths.
constexpr int kHalfWidth = 150, kHalfDoor = 20;
constexpr int kMarkerStep = 150;  // hundredths between two path dashes

Json Piece(const char* templ, const std::string& name, Json position, Json scale) {
    return {{"template", templ}, {"name", name}, {"position", position}, {"scale", scale}};
}

Json Post(const std::string& name, int64_t xHundredths, int z) {
    return {
        {"name", name},
        {"position", Vec(Hundredths(xHundredths), 1.75, Tenths(z))},
        {"scale", Vec(0.25, 3.5, 0.45)},
        {"components",
         Json::array({{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "WallTrim"}}})}};
}

// A room between two cross walls (tenths, `nearZ` > `farZ`): its tiled
// floor and a low wall with a window above it along each side.
void AddRoom(Json& out, int room, int nearZ, int farZ) {
    const std::string name = "Room " + std::to_string(room);
    const double middle = Hundredths(int64_t(nearZ + farZ) * 5), length = Tenths(nearZ - farZ);
    out.push_back(
        Piece("RoomFloor", name + " Floor", Vec(0, 0.01, middle), Vec(29.7, 0.02, length)));
    for (int side : {-1, 1}) {
        const char* word = side < 0 ? " Left" : " Right";
        const double x = Tenths(side * kHalfWidth);
        out.push_back(
            Piece("Wall", name + " Wall" + word, Vec(x, 0.4, middle), Vec(0.3, 0.8, length)));
        out.push_back(Piece("WallWindow", name + " Window" + word, Vec(x, 2.15, middle),
                            Vec(0.1, 2.7, length)));
    }
}

// The cross wall where the path enters the next room, open round the
// entry waypoint.
void AddDoorway(Json& out, int index, const WaypointPlan& entry) {
    const std::string name = "Doorway " + std::to_string(index);
    const int64_t x = entry.x;
    const double z = Tenths(entry.z);
    const int64_t leftWidth = x - kHalfDoor + kHalfWidth, rightWidth = kHalfWidth - x - kHalfDoor;
    out.push_back(Piece("Wall", name + " Left",
                        Vec(Hundredths((x - kHalfDoor - kHalfWidth) * 5), 1.75, z),
                        Vec(Tenths(leftWidth), 3.5, 0.3)));
    out.push_back(Piece("Wall", name + " Right",
                        Vec(Hundredths((x + kHalfDoor + kHalfWidth) * 5), 1.75, z),
                        Vec(Tenths(rightWidth), 3.5, 0.3)));
    out.push_back(Piece("Wall", name + " Lintel", Vec(Tenths(x), 3.1, z), Vec(4, 0.8, 0.3)));
    out.push_back(Post(name + " Post Left", x * 10 - 212, entry.z));
    out.push_back(Post(name + " Post Right", x * 10 + 212, entry.z));
}

int64_t SquareRoot(int64_t n) {
    int64_t r = int64_t(std::sqrt(double(n)));
    while (r > 0 && r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// A dash every 1.5 units along the path, in hundredths along each leg,
// turned to the leg in whole degrees.
Json PathMarkers(const std::vector<WaypointPlan>& path) {
    Json markers = Json::array();
    int64_t sinceLast = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int64_t x0 = path[i - 1].x * 10, z0 = path[i - 1].z * 10;
        const int64_t dx = path[i].x * 10 - x0, dz = path[i].z * 10 - z0;
        const int64_t length = SquareRoot(dx * dx + dz * dz);
        if (length == 0) continue;
        // The game's own arc tangent: the C libraries of the desktop and
        // browser builds differ in its last bits, and a level must not.
        const long yaw = dx == 0 ? 0 : std::lround(Mathf::Heading(float(-dx), float(-dz)));
        int64_t s = kMarkerStep - sinceLast;
        for (; s <= length; s += kMarkerStep) {
            Json m = {{"template", "PathMarker"},
                      {"name", "Path Marker " + std::to_string(markers.size() + 1)},
                      {"position", Vec(Hundredths(x0 + Nearest(dx * s, length)), 0,
                                       Hundredths(z0 + Nearest(dz * s, length)))}};
            if (yaw != 0) m["rotation"] = Vec(0, double(yaw), 0);
            markers.push_back(std::move(m));
        }
        sinceLast = length - (s - kMarkerStep);
    }
    return markers;
}

}  // namespace

Json SceneryFromPlan(const LevelPlan& plan, int backZ) {
    Json out = Json::array();
    out.push_back({{"template", "Sun"}});
    out.push_back({{"template", "Sky"},
                   {"position", Vec(0, 0, Hundredths(int64_t(plan.path.back().z) * 5))}});

    constexpr int kStartZ = 30;
    Json rooms = Json::array();
    rooms.push_back(Piece("Wall", "Start Wall", Vec(0, 1.75, Tenths(kStartZ)), Vec(30, 3.5, 0.3)));
    rooms.push_back(Piece("Wall", "Back Wall", Vec(0, 1.75, Tenths(backZ)), Vec(30, 3.5, 0.3)));
    int room = 1, nearZ = kStartZ;
    for (const WaypointPlan& w : plan.path) {
        if (!w.checkPoint) continue;
        AddRoom(rooms, room, nearZ, w.z);
        nearZ = w.z;
        ++room;
    }
    AddRoom(rooms, room, nearZ, backZ);
    int doorway = 0;
    for (const WaypointPlan& w : plan.path)
        if (w.checkPoint) AddDoorway(rooms, ++doorway, w);
    out.push_back({{"name", "Rooms"}, {"children", rooms}});
    out.push_back({{"name", "Path Markers"}, {"children", PathMarkers(plan.path)}});
    return out;
}

}  // namespace zapper::levels
