#include "platform/render/GlRenderBackend.h"

#include "platform/render/GlApi.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Texture.h"

namespace zapper {

namespace {

// Written once for both dialects: only the first line differs.
const char* const kDesktopHeader = "#version 330 core\n";
const char* const kEsHeader = "#version 300 es\nprecision mediump float;\n";

// A batch draws one instance per item: each brings its own place, normal
// turn and colour (kInstanceFloats, laid out as Instance below).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aMvp0;
layout(location = 4) in vec4 aMvp1;
layout(location = 5) in vec4 aMvp2;
layout(location = 6) in vec4 aMvp3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = mat4(aMvp0, aMvp1, aMvp2, aMvp3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor;
}
)";

// "Standard": one directional light plus ambient; "Unlit/Texture": the
// texture times the colour. A mesh without normals faces the light.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uLit > 0.5) {
        float len2 = dot(vNormal, vNormal);
        float facing = len2 > 1e-8 ? max(dot(vNormal * inversesqrt(len2), uToLight), 0.0) : 1.0;
        c.rgb *= uAmbient + uLightColor * facing;
    }
    fragColor = c;
}
)";

// The scene's picture stretched over the screen: the whole of it, nothing
// blended, so the driver can take its quickest path for a copy.
const char* const kUpscaleVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);
    vUv = aPosition;
}
)";
const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

// Plain-colour triangles come with their texture coordinates set to
// kPlainColourUv, so they can share a draw call with textured ones.
constexpr float kPlainColourUv = -1e4f;
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* const kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // No mipmaps: level 0 is what texture() would read, and the explicit
    // level stays defined where neighbouring pixels take the other branch.
    fragColor = (vUv.x < -1000.0 ? vec4(1.0) : textureLod(uTexture, vUv, 0.0)) * vColor;
}
)";

static_assert(sizeof(Vertex2D) == 8 * sizeof(float), "Vertex2D is uploaded as it is");

// One mesh instance as the vertex shader reads it: the model-view-projection
// matrix, the normal matrix's columns (each padded to four floats) and the
// colour.
struct Instance {
    float mvp[16];
    float normal[3][4];
    float color[4];
};
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 8;  // four mvp columns, three normal columns, colour

// Tells a backend's own resources from those of an earlier one (an asset
// can outlive a context: the font atlas lives for the process).
struct Owner {};

struct GlMesh final : GpuResource {
    std::weak_ptr<Owner> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t instanceBase = SIZE_MAX;  // where its instance attributes point
    ~GlMesh() override {
        if (owner.expired()) return;  // the context went with its backend
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct GlTexture final : GpuResource {
    std::weak_ptr<Owner> owner;
    GLuint id = 0;
    int width = 0, height = 0;
    ~GlTexture() override {
        if (!owner.expired()) glDeleteTextures(1, &id);
    }
};

// `what`, then the driver's log for the shader or program that failed.
template <typename GetLog>
std::string WithLog(const char* what, GLuint id, GetLog getLog) {
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    return std::string(what) + log;
}

// Vertex attribute `index`: `count` floats at `offset` bytes into each vertex.
void FloatAttribute(GLuint index, GLint count, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// Points the bound vertex array's instance attributes at the instances
// from `base` bytes into `buffer`.
void PointInstances(GLuint buffer, size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        FloatAttribute(kFirstInstanceAttribute + c, 4, stride,
                       base + offsetof(Instance, mvp) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        FloatAttribute(kFirstInstanceAttribute + 4 + c, 3, stride,
                       base + offsetof(Instance, normal) + c * 4 * sizeof(float));
    FloatAttribute(kFirstInstanceAttribute + 7, 4, stride, base + offsetof(Instance, color));
}

// Writes `bytes` into the buffer bound at `target`, which grows to the
// largest size seen (`capacity`) and is otherwise only rewritten.
void Upload(GLenum target, const void* data, size_t bytes, size_t& capacity) {
    if (bytes > capacity) {
        glBufferData(target, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
        capacity = bytes;
    } else {
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    }
}

GLuint Compile(GLenum kind, const char* header, const char* body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* sources[2] = {header, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = WithLog("shader does not compile: ", shader, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* header, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = WithLog("shaders do not link: ", program, glGetProgramInfoLog);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

struct GlRenderBackend::State {
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    RenderStats stats;
    RenderFrame frame;

    GLuint meshProgram = 0, screenProgram = 0, upscaleProgram = 0;
    GLint uLit = -1, uToLight = -1, uLightColor = -1, uAmbient = -1, uMeshTexture = -1;
    // This frame's instances, sent once before the first batch into one
    // buffer that grows to the largest frame seen and is otherwise
    // rewritten in place: fresh storage every frame would be a heap block
    // in the driver every frame.
    GLuint instanceVbo = 0;
    size_t instanceBytes = 0;
    std::vector<Instance> instances;
    GLint uScreen = -1, uScreenTexture = -1;
    GLuint white = 0;
    GLuint screenVao = 0, screenVbo = 0, screenIbo = 0;
    std::vector<Vertex2D> screenVertices;  // the list's, plain colour marked
    size_t screenVboBytes = 0, screenIboBytes = 0;

    // The scene's own picture when it is drawn below full scale, and the
    // square that scales it up to the screen (corners 0..1).
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;  // of sceneColor, 0 until made
    GLuint upscaleVao = 0, upscaleVbo = 0;
    GLint screenFramebuffer = 0;  // where the picture goes (the window's)
    bool sceneOffscreen = false;  // this frame draws the scene into sceneFbo
    bool sceneDone = false;       // the scene is on the screen for this frame

    // What is bound, so that a frame only switches what it must.
    GLuint boundProgram = 0, boundTexture = 0, boundVao = 0;
    int blend = -1, depthWrite = -1, depthTest = -1, cull = -1;

    // Records `current` becoming `next` as a state change; false when it
    // already is, and there is nothing to tell OpenGL.
    template <typename T>
    bool Change(T& current, T next) {
        if (current == next) return false;
        current = next;
        ++stats.stateChanges;
        return true;
    }
    void UseProgram(GLuint p) {
        if (Change(boundProgram, p)) glUseProgram(p);
    }
    void BindTexture(GLuint t) {
        if (Change(boundTexture, t)) glBindTexture(GL_TEXTURE_2D, t);
    }
    void BindVao(GLuint v) {
        if (Change(boundVao, v)) glBindVertexArray(v);
    }
    void Toggle(int& current, bool on, GLenum cap) {
        if (Change(current, int(on))) on ? glEnable(cap) : glDisable(cap);
    }
    void DepthWrite(bool on) {
        if (Change(depthWrite, int(on))) glDepthMask(on ? GL_TRUE : GL_FALSE);
    }

    GlMesh* MeshOf(const Mesh& m);
    GLuint TextureOf(const Texture* t);
    bool SceneTarget(int width, int height);
    void FinishScene();
};

// Makes (or remakes, at a new size) the scene's own picture; false when the
// driver will not have it, and the scene is then drawn at full scale.
bool GlRenderBackend::State::SceneTarget(int width, int height) {
    if (sceneFbo && sceneWidth == width && sceneHeight == height) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    BindTexture(sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFramebuffer));
    sceneWidth = complete ? width : 0;
    sceneHeight = complete ? height : 0;
    return complete;
}

// Scales the scene's picture up onto the screen, once a frame, before
// anything is drawn at full resolution.
void GlRenderBackend::State::FinishScene() {
    if (sceneDone) return;
    sceneDone = true;
    if (!sceneOffscreen) return;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFramebuffer));
    glViewport(0, 0, frame.width, frame.height);
    UseProgram(upscaleProgram);
    Toggle(depthTest, false, GL_DEPTH_TEST);
    Toggle(cull, false, GL_CULL_FACE);
    Toggle(blend, false, GL_BLEND);
    BindTexture(sceneColor);
    BindVao(upscaleVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.trianglesDrawn += 2;
}

GlMesh* GlRenderBackend::State::MeshOf(const Mesh& cm) {
    // The GPU copy is a cache the asset carries; filling it does not change the mesh.
    Mesh& m = const_cast<Mesh&>(cm);
    auto* gm = dynamic_cast<GlMesh*>(m.gpu.resource.get());
    if (gm && gm->owner.lock() != owner) gm = nullptr;
    if (gm && m.gpu.uploadedVersion == m.version) return gm;
    const bool fresh = !gm;
    if (fresh) {
        auto made = std::make_unique<GlMesh>();
        made->owner = owner;
        glGenVertexArrays(1, &made->vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ibo);
        gm = made.get();
        m.gpu.resource = std::move(made);
    }
    const size_t n = m.vertices.size();
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = m.vertices[i].x, v[1] = m.vertices[i].y, v[2] = m.vertices[i].z;
        if (i < m.normals.size())
            v[3] = m.normals[i].x, v[4] = m.normals[i].y, v[5] = m.normals[i].z;
        if (i < m.uv.size()) v[6] = m.uv[i].x, v[7] = m.uv[i].y;
    }
    // Indices past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(m.triangles.size());
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        if (m.triangles[t] < n && m.triangles[t + 1] < n && m.triangles[t + 2] < n)
            indices.insert(indices.end(), {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]});
    BindVao(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    FloatAttribute(0, 3, stride, 0);                  // position
    FloatAttribute(1, 3, stride, 3 * sizeof(float));  // normal
    FloatAttribute(2, 2, stride, 6 * sizeof(float));  // texture coordinates
    if (fresh) {
        // The instances' attributes advance once an instance; DrawMeshes
        // points them at the frame's instances for each batch.
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + a);
            glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
        }
    }
    gm->indexCount = GLsizei(indices.size());
    m.gpu.uploadedVersion = m.version;
    ++stats.uploads;
    return gm;
}

GLuint GlRenderBackend::State::TextureOf(const Texture* ct) {
    if (!ct || ct->width <= 0 || ct->height <= 0 ||
        ct->pixels.size() < size_t(ct->width) * size_t(ct->height) * 4)
        return white;
    Texture& t = const_cast<Texture&>(*ct);
    auto* gt = dynamic_cast<GlTexture*>(t.gpu.resource.get());
    if (gt && gt->owner.lock() != owner) gt = nullptr;
    if (gt && t.gpu.uploadedVersion == t.version) return gt->id;
    if (!gt) {
        auto made = std::make_unique<GlTexture>();
        made->owner = owner;
        glGenTextures(1, &made->id);
        gt = made.get();
        t.gpu.resource = std::move(made);
    }
    BindTexture(gt->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so texture coordinate v = 0 is the top row.
    if (gt->width == t.width && gt->height == t.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gt->width = t.width;
        gt->height = t.height;
    }
    t.gpu.uploadedVersion = t.version;
    ++stats.uploads;
    return gt->id;
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error, bool es) {
    const char* header = es ? kEsHeader : kDesktopHeader;
    auto s = std::make_unique<State>();
    s->meshProgram = Link(header, kMeshVertex, kMeshFragment, error);
    if (!s->meshProgram) return nullptr;
    s->screenProgram = Link(header, kScreenVertex, kScreenFragment, error);
    if (!s->screenProgram) {
        glDeleteProgram(s->meshProgram);
        return nullptr;
    }
    s->upscaleProgram = Link(header, kUpscaleVertex, kUpscaleFragment, error);
    if (!s->upscaleProgram) {
        glDeleteProgram(s->meshProgram);
        glDeleteProgram(s->screenProgram);
        return nullptr;
    }
    GLuint p = s->meshProgram;
    s->uLit = glGetUniformLocation(p, "uLit");
    s->uToLight = glGetUniformLocation(p, "uToLight");
    s->uLightColor = glGetUniformLocation(p, "uLightColor");
    s->uAmbient = glGetUniformLocation(p, "uAmbient");
    s->uMeshTexture = glGetUniformLocation(p, "uTexture");
    s->uScreen = glGetUniformLocation(s->screenProgram, "uScreen");
    s->uScreenTexture = glGetUniformLocation(s->screenProgram, "uTexture");
    glUseProgram(s->meshProgram);
    glUniform1i(s->uMeshTexture, 0);
    glUseProgram(s->screenProgram);
    glUniform1i(s->uScreenTexture, 0);
    glUseProgram(s->upscaleProgram);
    glUniform1i(glGetUniformLocation(s->upscaleProgram, "uTexture"), 0);
    glUseProgram(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s->white);
    glBindTexture(GL_TEXTURE_2D, s->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenBuffers(1, &s->instanceVbo);
    glGenVertexArrays(1, &s->screenVao);
    glGenBuffers(1, &s->screenVbo);
    glGenBuffers(1, &s->screenIbo);
    glBindVertexArray(s->screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->screenVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->screenIbo);
    const GLsizei stride = sizeof(Vertex2D);
    FloatAttribute(0, 2, stride, offsetof(Vertex2D, position));
    FloatAttribute(1, 2, stride, offsetof(Vertex2D, uv));
    FloatAttribute(2, 4, stride, offsetof(Vertex2D, color));
    // The scene's picture has its first row at the bottom, as the screen does.
    const Vertex2D corners[4] = {
        {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}, {{1, 1}, {1, 1}}};
    glGenVertexArrays(1, &s->upscaleVao);
    glGenBuffers(1, &s->upscaleVbo);
    glBindVertexArray(s->upscaleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->upscaleVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, stride, offsetof(Vertex2D, position));
    FloatAttribute(1, 2, stride, offsetof(Vertex2D, uv));
    FloatAttribute(2, 4, stride, offsetof(Vertex2D, color));
    glBindVertexArray(0);

    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from their drawn side (Mesh.h)
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return nullptr;
    }
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(s)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}

GlRenderBackend::~GlRenderBackend() {
    glDeleteProgram(s_->meshProgram);
    glDeleteProgram(s_->screenProgram);
    glDeleteProgram(s_->upscaleProgram);
    glDeleteTextures(1, &s_->white);
    glDeleteBuffers(1, &s_->instanceVbo);
    glDeleteVertexArrays(1, &s_->screenVao);
    glDeleteBuffers(1, &s_->screenVbo);
    glDeleteBuffers(1, &s_->screenIbo);
    glDeleteVertexArrays(1, &s_->upscaleVao);
    glDeleteBuffers(1, &s_->upscaleVbo);
    if (s_->sceneFbo) {
        glDeleteFramebuffers(1, &s_->sceneFbo);
        glDeleteTextures(1, &s_->sceneColor);
        glDeleteRenderbuffers(1, &s_->sceneDepth);
    }
}

const RenderStats& GlRenderBackend::stats() const {
    return s_->stats;
}

void GlRenderBackend::BeginFrame(const RenderFrame& frame) {
    State& s = *s_;
    s.stats = {};
    s.frame = frame;
    int width = frame.width, height = frame.height;
    if (frame.sceneScale < 1) {
        width = ScaledPixels(frame.width, frame.sceneScale);
        height = ScaledPixels(frame.height, frame.sceneScale);
    }
    s.sceneDone = false;
    s.sceneOffscreen = width != frame.width || height != frame.height;
    if (s.sceneOffscreen) {
        // Asked every frame: the window's framebuffer is not 0 everywhere.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.screenFramebuffer);
        if (s.sceneFbo && GLuint(s.screenFramebuffer) == s.sceneFbo) s.screenFramebuffer = 0;
        s.sceneOffscreen = s.SceneTarget(width, height);
    }
    if (s.sceneOffscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    } else {
        width = frame.width;
        height = frame.height;
    }
    s.stats.sceneWidth = width;
    s.stats.sceneHeight = height;
    glViewport(0, 0, width, height);
    s.DepthWrite(true);  // the clear honours the depth mask
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.Toggle(s.depthTest, true, GL_DEPTH_TEST);
    s.Toggle(s.cull, true, GL_CULL_FACE);
    s.Toggle(s.blend, false, GL_BLEND);
    s.UseProgram(s.meshProgram);
    Vector3 toLight = -frame.lightDirection;
    glUniform3f(s.uToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(s.uLightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(s.uAmbient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
}

void GlRenderBackend::DrawMeshes(const MeshDraw* items, size_t count) {
    State& s = *s_;
    if (count == 0) return;
    s.instances.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const MeshDraw& d = items[i];
        Instance& in = s.instances[i];
        std::memcpy(in.mvp, d.mvp.m, sizeof in.mvp);
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) in.normal[c][r] = d.normalMatrix[c * 3 + r];
            in.normal[c][3] = 0;
        }
        in.color[0] = d.color.r, in.color[1] = d.color.g, in.color[2] = d.color.b,
        in.color[3] = d.color.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    Upload(GL_ARRAY_BUFFER, s.instances.data(), count * sizeof(Instance), s.instanceBytes);
    s.UseProgram(s.meshProgram);
    for (size_t first = 0, end = 0; first < count; first = end) {
        const MeshDraw& d = items[first];
        end = first + 1;
        while (end < count && SameBatch(d, items[end])) ++end;
        if (!d.mesh) continue;
        GlMesh* gm = s.MeshOf(*d.mesh);
        if (!gm || gm->indexCount == 0) continue;
        GLuint texture = s.TextureOf(d.texture);
        s.Toggle(s.blend, d.transparent, GL_BLEND);
        s.DepthWrite(!d.transparent);
        s.BindTexture(texture);
        s.BindVao(gm->vao);
        // A mesh's vertex array keeps where its instances were: in steady
        // play its batch starts at the same place every frame, and nothing
        // need be said again.
        const size_t base = first * sizeof(Instance);
        if (gm->instanceBase != base) {
            gm->instanceBase = base;
            PointInstances(s.instanceVbo, base);
        }
        glUniform1f(s.uLit, d.lit ? 1.0f : 0.0f);
        const GLsizei n = GLsizei(end - first);
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, n);
        ++s.stats.drawCalls;
        s.stats.trianglesDrawn += gm->indexCount / 3 * n;
    }
}

void GlRenderBackend::DrawScreen(const DrawList2D& list) {
    State& s = *s_;
    s.FinishScene();
    if (list.commands.empty() || list.vertices.empty()) return;
    s.UseProgram(s.screenProgram);
    glViewport(s.frame.screenLeft, 0, s.frame.screenWidth, s.frame.screenHeight);
    glUniform2f(s.uScreen, float(s.frame.screenWidth), float(s.frame.screenHeight));
    s.Toggle(s.depthTest, false, GL_DEPTH_TEST);
    s.Toggle(s.cull, false, GL_CULL_FACE);
    s.Toggle(s.blend, true, GL_BLEND);
    s.DepthWrite(false);
    // Commands whose indices run past the list draw nothing; indices past
    // the vertices would read outside the buffer.
    const size_t indexCount = list.indices.size(), vertexCount = list.vertices.size();
    s.screenVertices.assign(list.vertices.begin(), list.vertices.end());
    for (const DrawCommand2D& c : list.commands) {
        if (c.texture || size_t(c.firstIndex) + c.indexCount > indexCount) continue;
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
            if (list.indices[i] < vertexCount)
                s.screenVertices[list.indices[i]].uv = {kPlainColourUv, kPlainColourUv};
    }
    s.BindVao(s.screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.screenVbo);
    Upload(GL_ARRAY_BUFFER, s.screenVertices.data(), vertexCount * sizeof(Vertex2D),
           s.screenVboBytes);
    Upload(GL_ELEMENT_ARRAY_BUFFER, list.indices.data(), indexCount * sizeof(uint32_t),
           s.screenIboBytes);
    const Texture* texture = nullptr;
    for (size_t first = 0, end = 0; first < list.commands.size(); first = end) {
        end = list.BatchEnd(first, texture);
        const uint32_t from = list.commands[first].firstIndex;
        const DrawCommand2D& last = list.commands[end - 1];
        const size_t to = size_t(last.firstIndex) + last.indexCount;
        if (to <= from || to > indexCount) continue;
        s.BindTexture(s.TextureOf(texture));
        glDrawElements(GL_TRIANGLES, GLsizei(to - from), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(from) * sizeof(uint32_t)));
        ++s.stats.drawCalls;
        s.stats.trianglesDrawn += int((to - from) / 3);
    }
}

void GlRenderBackend::EndFrame() {
    s_->FinishScene();
    glFlush();
}

void GlRenderBackend::ReadPixels(int width, int height, unsigned char* out) const {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // OpenGL reads bottom row first; pictures are stored top row first.
    const size_t row = size_t(width) * 4;
    std::vector<unsigned char> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = out + size_t(y) * row;
        unsigned char* b = out + size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

}  // namespace zapper
