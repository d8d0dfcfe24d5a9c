/*
 * Turns a binary save file into JSON on the output stream, and JSON from the input stream back
 * into a save file. Show reads the bytes, decodes them to an nrbf value, then to a SaveRecord,
 * then to JSON; Put goes the other way and touches the file in its last step, so a rejected input
 * leaves it as it was. A stage that fails writes a message to the error stream and returns the
 * exit status for that kind of failure. The short overload of RunSaveCommand binds the streams to
 * the process's standard ones.
 */
#include "app/SaveCommand.h"

#include <cstddef>
#include <iostream>
#include <iterator>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ExitStatus.h"
#include "core/SaveJson.h"
#include "core/SaveRecords.h"
#include "platform/save/NrbfReader.h"
#include "platform/save/WholeFile.h"

namespace zapper {
namespace {

// Larger than any save or its JSON by far; refuses a stray huge input.
constexpr std::size_t kMaxBytes = 1 << 20;

int Usage(std::ostream& err) {
    err << SaveUsage();
    return kExitUsage;
}

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
    FileRead read = ReadWholeFile(file, kMaxBytes);
    if (read.status == FileRead::Status::NotFound) {
        err << "zapper save show: " << file << ": no such file\n";
        return kExitFileError;
    }
    if (read.status == FileRead::Status::Failed) {
        err << "zapper save show: " << file << ": " << read.error << "\n";
        return kExitFileError;
    }
    nrbf::ReadError error;
    std::optional<nrbf::Value> root = nrbf::Read(read.bytes, &error);
    if (!root) {
        err << "zapper save show: " << file << ": damaged at byte " << error.offset << ": "
            << error.reason << "\n";
        return kExitBadSave;
    }
    std::optional<SaveRecord> record = SaveRecordFromNrbf(*root);
    if (!record) {
        err << "zapper save show: " << file << ": not a level or player save (its root is "
            << DescribeRoot(*root) << ")\n";
        return kExitBadSave;
    }
    // dump throws on text that is not valid UTF-8; it builds the whole string first, so nothing
    // has gone to out by then.
    try {
        out << SaveToJson(*record).dump(2) << "\n";
    } catch (const nlohmann::json::exception& e) {
        err << "zapper save show: " << file << ": " << e.what() << "\n";
        return kExitBadSave;
    }
    return kExitOk;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string_view WithoutTag(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        std::size_t end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return message;
}

int Put(const std::string& file, std::istream& in, std::ostream& err) {
    const std::string prefix = "zapper save put: " + file + ": standard input: ";
    std::string text;
    char chunk[4096];
    // The last, short read sets the fail state but still has bytes to count: 5000 bytes arrive as
    // 4096 and then 904. Checking the size per chunk keeps an endless input from filling memory.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            err << prefix << "more than " << kMaxBytes << " bytes (the most a save takes); " << file
                << " left unchanged\n";
            return kExitBadSave;
        }
    }
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Any of the library's errors: broken syntax, a number too large for a double.
        err << prefix << WithoutTag(e.what()) << "; " << file << " left unchanged\n";
        return kExitBadSave;
    }
    std::string error;
    std::optional<SaveRecord> record = SaveFromJson(json, error);
    if (!record) {
        err << prefix << error << "; " << file << " left unchanged\n";
        return kExitBadSave;
    }
    std::optional<std::vector<std::uint8_t>> bytes = EncodeSave(*record);
    // Set beforehand for the case where encoding fails: the || then skips ReplaceWholeFile, which
    // is otherwise handed error to say what went wrong.
    error = "the record is too large to encode";
    if (!bytes || !ReplaceWholeFile(file, *bytes, error)) {
        err << "zapper save put: " << file << ": " << error << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

}  // namespace

const char* SaveUsage() {
    return "usage: zapper save show FILE    print the save in FILE as JSON\n"
           "       zapper save put FILE     replace FILE with the save given as JSON on "
           "standard input\n";
}

int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.size() != 2 || args[1].empty()) return Usage(err);
    if (args[0] == "show") return Show(args[1], out, err);
    if (args[0] == "put") return Put(args[1], in, err);
    return Usage(err);
}

int RunSaveCommand(const std::vector<std::string>& args) {
    return RunSaveCommand(args, std::cin, std::cout, std::cerr);
}

}  // namespace zapper
