/*
 * Makes audio clips, either from values given in code or by name from the JSON clip table. Load
 * gives null when the table or the name is absent, but a malformed entry goes to ctx.Fail, with
 * the file and field set beforehand to say where. An entry that names a file also gets its samples
 * parsed from that WAV.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <sstream>

namespace zapper {

namespace {
constexpr const char* kClipTable = "audio/clips.json";
}

AudioClipRef AudioClip::Create(std::string name, float length, float tone) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->tone = tone;
    return clip;
}

AudioClipRef AssetKind<AudioClip>::Load(Assets& assets, const std::string& name) {
    const Json* doc = assets.Document(kClipTable);
    if (!doc) return nullptr;
    LoadContext ctx;
    ctx.file = assets.contentRoot() + "/" + kClipTable;
    if (!doc->is_object() || !doc->contains("clips") || !(*doc)["clips"].is_object())
        ctx.Fail("the clip table needs a \"clips\" object of clips by name");
    const Json& clips = (*doc)["clips"];
    auto it = clips.find(name);
    if (it == clips.end()) return nullptr;
    ctx.field = "clips." + name;
    if (!it->is_object()) ctx.Fail("expected an object with \"length\" and \"tone\"");
    std::string file;
    // Length starts at 0 so that an entry without one fails the check after the loop.
    auto clip = AudioClip::Create(name, 0);
    for (auto& [key, value] : it->items()) {
        ctx.field = "clips." + name + "." + key;
        if (key == "length")
            FieldCodec<float>::Read(value, clip->length, ctx);
        else if (key == "tone")
            FieldCodec<float>::Read(value, clip->tone, ctx);
        else if (key == "layers")
            FieldCodec<std::vector<SynthLayer>>::Read(value, clip->layers, ctx);
        else if (key == "file")
            FieldCodec<std::string>::Read(value, file, ctx);
        else
            ctx.Fail("unknown key (there are length, tone, layers and file)");
    }
    ctx.field = "clips." + name + ".length";
    // This waits until all keys are read, as they may come in any order. The length is required
    // even when a file supplies the samples; the negated comparison also refuses NaN.
    if (!(clip->length > 0)) ctx.Fail("a clip needs a length above 0 seconds");
    if (!file.empty()) {
        ctx.field = "clips." + name + ".file";
        // Checked before the path is joined, so a refused name is never opened.
        if (!Assets::SafeName(file)) ctx.Fail("the file must be a name inside content/audio/");
        std::string path = assets.contentRoot() + "/audio/" + file;
        // Binary mode keeps Windows from altering sample bytes that look like line endings.
        std::ifstream in(path, std::ios::binary);
        if (!in) ctx.Fail("no file " + path);
        std::stringstream bytes;
        bytes << in.rdbuf();
        clip->pcm = ParseWav(bytes.str(), path);
    }
    return clip;
}

std::string AssetKind<AudioClip>::Places(const Assets& assets, const std::string&) {
    return std::string("no maker in code and not in ") + assets.contentRoot() + "/" + kClipTable;
}

}  // namespace zapper
