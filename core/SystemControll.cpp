#include "core/SystemControll.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "core/SaveDecoder.h"
#include "core/SaveRecords.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/NrbfReader.h"
#include "platform/save/SaveWriter.h"
#include "platform/save/WholeFile.h"

namespace zapper {
namespace {

// Far above any real save (a player save is well under a kilobyte), low
// enough that a stray huge file is refused before it is read in.
constexpr std::size_t kMaxSaveBytes = 1 << 20;

// Inside a world the file is handed to the world's save writer and written
// off the frame; without one (the save command, tools) it is written here.
void Write(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    if (World* world = World::CurrentOrNull()) {
        SaveWriter::Of(*world).SubmitSwap(path, bytes, DataDirectorySync());
        return;
    }
    std::string error;
    if (!ReplaceWholeFile(path, bytes, error, nullptr, DataDirectorySync())) {
        Log::Error("Could not save " + path.string() + ": " + error);
    }
}

void TooLarge(const std::filesystem::path& path) {
    Log::Error("Could not save " + path.string() + ": the record is too large to encode");
}

void Save(const char* name, const SaveRecord& record) {
    const std::filesystem::path& path = DataFile(name);
    std::optional<std::vector<std::uint8_t>> bytes = EncodeSave(record);
    if (!bytes) return TooLarge(path);
    Write(path, *bytes);
}

// The record in save file `name`, if it holds one of type T; one error
// naming the file otherwise (a missing file, a damaged one, or one that holds
// something else, the other file's record included).
template <class T>
std::optional<T> LoadAs(const char* name, const char* expected) {
    const std::filesystem::path& path = DataFile(name);
    // A save of this file still on its way would make the read see the old one.
    if (SaveWriter* writer = SaveWriter::OfCurrentWorldIfAny()) writer->WaitFor(path);
    FileRead file = ReadWholeFile(path, kMaxSaveBytes);
    if (file.status == FileRead::Status::NotFound) {
        Log::Error("Save file not found in " + path.string());
        return std::nullopt;
    }
    if (file.status == FileRead::Status::Failed) {
        Log::Error("Cannot read save file " + path.string() + ": " + file.error);
        return std::nullopt;
    }
    SaveDecodeFailure failure;
    std::optional<SaveRecord> record = DecodeSave(file.bytes, &failure);
    if (!record && failure.damaged) {
        Log::Error("Save file " + path.string() + " is damaged at byte " +
                   std::to_string(failure.error.offset) + ": " + failure.error.reason);
        return std::nullopt;
    }
    if (!record || !std::holds_alternative<T>(*record)) {
        const std::string holds =
            record ? std::string("class ") +
                         (std::holds_alternative<LevelData>(*record) ? "LevelData" : "PlayerData")
                   : failure.holds;
        Log::Error("Save file " + path.string() + " holds " + holds + " instead of a " + expected +
                   "; it is not used");
        return std::nullopt;
    }
    return std::get<T>(std::move(*record));
}

}  // namespace

// The level is saved every few seconds of play, so its save encodes into a
// buffer kept here and trades it with the writer's spare: once both have
// grown to the file's size, a save allocates nothing.
void SystemControll::SaveLevel(const LevelData& data) {
    static std::vector<std::uint8_t> bytes;
    const std::filesystem::path& path = DataFile("level");
    if (!EncodeLevelSave(data, bytes)) return TooLarge(path);
    Write(path, bytes);
}

void SystemControll::SaveLevel(const LevelConfig& config) {
    SaveLevel(LevelData(config));
}

std::optional<LevelData> SystemControll::LoadLevel() {
    return LoadAs<LevelData>("level", "LevelData");
}

void SystemControll::SavePlayer(const PlayerData& data) {
    Save("player", data);
}

void SystemControll::SavePlayer(const PlayerConfig& config) {
    SavePlayer(PlayerData(config));
}

std::optional<PlayerData> SystemControll::LoadPlayer() {
    return LoadAs<PlayerData>("player", "PlayerData");
}

void SystemControll::Flush() {
    if (SaveWriter* writer = SaveWriter::OfCurrentWorldIfAny()) writer->Flush();
}

std::filesystem::path SystemControll::LevelPath() {
    return DataFile("level");
}

std::filesystem::path SystemControll::PlayerPath() {
    return DataFile("player");
}

}  // namespace zapper
