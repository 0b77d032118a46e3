/*
 * Draws a World through OpenGL ES 3: Render goes through the active cameras, render targets first,
 * then puts the screen canvases on top. For one camera, DrawCamera draws opaque meshes, soft
 * spots, see-through meshes, world canvases and faded parts, an order that blending depends on.
 * Textures, meshes and targets are made on first use, kept by id, and refreshed when their version
 * or size changes. Interface and soft spots share one batch, refilled before each DrawBatch. Init
 * has to succeed before Render draws anything, and the GL calls need a current context.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace lurk {

namespace {

// The texture unit uploads bind on; the interface samples units 0-7, meshes unit 0.
constexpr GLenum kUploadUnit = UIBatch::kTextureUnits;
// Screen pixels an interface call may cover while sampling two textures (text and pictures mixed):
// past it the second fetch per pixel costs more than another call.
constexpr float kSharedCallArea = 20000.0f;

// With VERTEX_LIT the light is worked out per vertex: for surfaces whose faces are flat, lit by the
// ambient and the sun alone, that is the same light the per-pixel program finds at every pixel.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aBone;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform int uSkinned;
uniform mat4 uBones[12];
// A merged mesh's parts: 1 draws the opaque ones, 2 the faded ones, 0 the whole mesh as it is.
uniform int uPartMode;
uniform vec4 uPartAlpha[64];
#ifdef VERTEX_LIT
uniform vec3 uAmbient;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
out vec3 vLight;
#else
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#endif
out vec4 vColor;
out float vAlpha;
invariant gl_Position;  // the faded parts' depth and colour passes must meet exactly
void main() {
  vec4 local = vec4(aPos, 1.0);
  vec3 normal = aNormal;
  vAlpha = 1.0;
  if (uPartMode != 0) {
    int part = int(aBone + 0.5);
    float alpha = uPartAlpha[part / 4][part % 4];
    if ((alpha < 0.999) != (uPartMode == 2)) {
      gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // not this pass's part: past the far plane, never drawn
      return;
    }
    vAlpha = alpha;
  }
  if (uSkinned == 1) {
    mat4 bone = uBones[int(aBone + 0.5)];
    local = bone * local;
    normal = mat3(bone) * normal;  // bones turn and scale evenly
  }
  vec4 world = uModel * local;
  vec3 n = normalize(uNormalMat * normal);
#ifdef VERTEX_LIT
  vLight = uAmbient * (0.75 + 0.25 * n.y) + uDirColor * max(dot(n, uDirDir), 0.0);
#else
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv;
#endif
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Compiled twice, with and without the texture: a software renderer pays a filtered texture fetch
// per pixel even for the plain white one, and most surfaces have no texture.
const char* kLitFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vAlpha;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uDirDir;    // towards the light
uniform vec3 uDirColor;  // colour x intensity
uniform int uLightCount;
uniform vec4 uLightPos[16];    // xyz, range
uniform vec4 uLightColor[16];  // rgb x intensity, cos of the inner cone (or -2 for a point light)
uniform vec4 uLightSpot[16];   // direction the spot points, cos of the outer cone
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 base = uColor * vColor * texture(uTex, vUv);
#else
  vec4 base = uColor * vColor;
#endif
  base.a *= vAlpha;
  if (uUnlit == 1) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  // Soft ambient from above, darker from below.
  vec3 light = uAmbient * (0.75 + 0.25 * n.y);
  light += uDirColor * max(dot(n, uDirDir), 0.0);
  for (int i = 0; i < 16; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPos[i].xyz - vWorld;
    float d = length(toLight);
    float range = uLightPos[i].w;
    if (d >= range) continue;
    vec3 l = toLight / max(d, 1e-4);
    float x = d / range;
    float atten = (1.0 - x * x);
    atten *= atten;
    if (uLightColor[i].w > -1.5) {
      float c = dot(-l, uLightSpot[i].xyz);
      atten *= smoothstep(uLightSpot[i].w, uLightColor[i].w, c);
    }
    // Wrapped diffuse keeps the sides of figures lit by lights right above them.
    float diffuse = max(dot(n, l) * 0.7 + 0.3, 0.0);
    light += uLightColor[i].rgb * atten * diffuse;
  }
  fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

// Goes with the vertex shader built with VERTEX_LIT, which hands over finished light instead of a
// position and normal. It knows nothing of point or spot lights or textures, so a draw may pick it
// only when neither is needed. It carries its own #version line, unlike the lit sources that Init
// prefixes.
const char* kVertexLitFragment = R"(#version 300 es
precision highp float;
in vec3 vLight;
in vec4 vColor;
in float vAlpha;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  base.a *= vAlpha;
  fragColor = vec4(uUnlit == 1 ? base.rgb + uEmission : base.rgb * vLight + uEmission, base.a);
}
)";

// Unlit, untextured meshes (the crew's sight, floor markers): the lit program's unlit answer
// without its per-pixel cost. A software renderer runs a shader's every branch, so the lit
// program's texture fetch and light loop would be paid for pixels that need neither.
const char* kPlainVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec4 vColor;
void main() {
  vColor = uColor * aColor;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// The material colour is already multiplied in by the vertex shader, so a pixel only adds the
// emission.
const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb + uEmission, vColor.a); }
)";

// The unit number arrives as a float attribute; adding 0.5 before the cut to int rounds it, so a
// value a hair under 3 still gives unit 3. It is passed on flat because an int cannot be
// interpolated.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
  vUv = aUv;
  vColor = aColor;
  vUnit = int(aUnit + 0.5);
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// One draw call samples up to eight textures; each triangle says which (flat, so every pixel of a
// triangle takes the same branch and implicit gradients stay well defined). A software renderer
// samples every branch for every pixel, so there is one program per count of units (1, 2, 4, 8)
// and each call uses the shortest that covers its textures.
std::string UiFragment(int units) {
  std::string s = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
uniform sampler2D uTex[)" +
                  std::to_string(units) + R"(];
out vec4 fragColor;
void main() {
  vec4 t;
)";
  // Writes one branch per texture, each with a constant index, because GLSL ES 3.00 does not allow
  // a sampler array to be indexed by a variable. The last branch has no test, so t is set whatever
  // the unit. Two units give "if (vUnit == 0) t = texture(uTex[0], vUv);" and then "else t =
  // texture(uTex[1], vUv);".
  for (int i = 0; i < units; ++i) {
    const std::string n = std::to_string(i);
    if (i + 1 == units) {
      s += (i == 0 ? "  " : "  else ") + std::string("t = texture(uTex[") + n + "], vUv);\n";
    } else {
      s += (i == 0 ? "  if" : "  else if") + std::string(" (vUnit == ") + n + ") t = texture(uTex[" + n +
           "], vUv);\n";
    }
  }
  s += "  fragColor = t * vColor;\n}\n";
  return s;
}

// Returns the shader's name, or 0 after logging the compiler's message, cut to the 2048-byte
// buffer. GL gives no object the name 0, so callers can test for it.
unsigned Compile(GLenum type, const char* source) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Errorf("[Render] Shader does not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two sources; 0 means that a stage did not compile or the two did not link,
// with the reason already logged.
unsigned Link(const char* vs, const char* fs) {
  const unsigned v = Compile(GL_VERTEX_SHADER, vs);
  const unsigned f = Compile(GL_FRAGMENT_SHADER, fs);
  if (v == 0 || f == 0) return 0;
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here and lives as long as the program holds it,
  // so the program's own deletion later frees everything.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Log::Errorf("[Render] Shaders do not link: {}", log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Whether every triangle's three normals are the same (boxes, floors, planes): such a mesh is lit
// alike at every point of a face by the ambient and the sun.
bool IsFlat(const Mesh& mesh) {
  const auto& v = mesh.vertices;
  // One smooth triangle is enough to answer no: a box or plane passes, while the side of a
  // cylinder fails because its normals turn from column to column. A mesh without triangles
  // passes.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3& a = v[mesh.indices[i]].normal;
    if (glm::any(glm::greaterThan(glm::abs(v[mesh.indices[i + 1]].normal - a), glm::vec3(1e-5f))) ||
        glm::any(glm::greaterThan(glm::abs(v[mesh.indices[i + 2]].normal - a), glm::vec3(1e-5f))))
      return false;
  }
  return true;
}

// A soft round spot: blob shadows and particles.
std::shared_ptr<Texture> MakeBlob() {
  constexpr int n = 64;
  auto t = std::make_shared<Texture>(n, n);
  t->name = "blob";
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Full at the centre, 0 from the inscribed circle outwards, then eased so neither end shows
      // an edge. Half way out, a = 0.5 stays 0.5 and is stored as 127 in the low byte, over white.
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      t->SetPixel(x, y, 0xFFFFFF00u | static_cast<std::uint32_t>(a * 255.0f));
    }
  }
  return t;
}

}  // namespace

Renderer::Renderer() = default;

// Frees the GL objects by name, so the context that made them must still be current. Without a
// completed Init nothing is deleted.
Renderer::~Renderer() {
  if (!ready_) return;
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.tex);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (worldTarget_.fbo != 0) {
    glDeleteFramebuffers(1, &worldTarget_.fbo);
    glDeleteTextures(1, &worldTarget_.tex);
    glDeleteRenderbuffers(1, &worldTarget_.depth);
  }
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteBuffers(1, &uiIbo_);
  for (const LitProgram& p : litPrograms_) glDeleteProgram(p.id);
  glDeleteProgram(plainProgram_);
  for (const UiProgram& p : uiPrograms_) glDeleteProgram(p.id);
}

// Builds the programs, the interface's vertex layout and the soft spot, and looks up the uniforms
// once so that drawing does no lookups by name. A second call after success returns at once. On
// false ready_ stays unset, and Render then returns without drawing.
bool Renderer::Init() {
  if (ready_) return true;
  // GLSL wants #version first, so the variants are made by putting it and the #define in front of
  // a shared body that has neither.
  const std::string litTextured = std::string("#version 300 es\n#define TEXTURED 1\n") + kLitFragment;
  const std::string litPlain = std::string("#version 300 es\n") + kLitFragment;
  const std::string litVertex = std::string("#version 300 es\n") + kLitVertex;
  const std::string vertexLit = std::string("#version 300 es\n#define VERTEX_LIT 1\n") + kLitVertex;
  litPrograms_[kPixelLit].id = Link(litVertex.c_str(), litPlain.c_str());
  litPrograms_[kPixelLitTextured].id = Link(litVertex.c_str(), litTextured.c_str());
  litPrograms_[kVertexLit].id = Link(vertexLit.c_str(), kVertexLitFragment);
  plainProgram_ = Link(kPlainVertex, kPlainFragment);
  for (std::size_t i = 0; i < uiPrograms_.size(); ++i) {
    const int units = 1 << i;
    const std::string fragment = UiFragment(units);
    UiProgram& p = uiPrograms_[i];
    p.units = units;
    p.id = Link(kUiVertex, fragment.c_str());
    if (p.id == 0) return false;
    p.mvp = glGetUniformLocation(p.id, "uMvp");
    GLint bound[UIBatch::kTextureUnits];
    for (int u = 0; u < UIBatch::kTextureUnits; ++u) bound[u] = u;
    // glUniform calls act on the program in use. Sampler numbers are part of the program's state,
    // so element i of uTex is tied to unit i here once and the draws need not repeat it.
    glUseProgram(p.id);
    glUniform1iv(glGetUniformLocation(p.id, "uTex"), units, bound);
  }
  glUseProgram(0);
  if (std::any_of(litPrograms_.begin(), litPrograms_.end(), [](const LitProgram& p) { return p.id == 0; }) ||
      plainProgram_ == 0)
    return false;
  plain_ = {glGetUniformLocation(plainProgram_, "uModel"), glGetUniformLocation(plainProgram_, "uViewProj"),
            glGetUniformLocation(plainProgram_, "uColor"), glGetUniformLocation(plainProgram_, "uEmission")};
  // The three variants do not use the same uniforms: the vertex-lit one has no point lights, for
  // example. A missing one gives location -1, which GL ignores when it is set, so the drawing code
  // can treat the variants alike.
  for (LitProgram& p : litPrograms_) {
    auto loc = [&p](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("uModel");
    p.viewProj = loc("uViewProj");
    p.normalMat = loc("uNormalMat");
    p.color = loc("uColor");
    p.emission = loc("uEmission");
    p.tex = loc("uTex");
    p.unlit = loc("uUnlit");
    p.ambient = loc("uAmbient");
    p.dirDir = loc("uDirDir");
    p.dirColor = loc("uDirColor");
    p.lightCount = loc("uLightCount");
    p.lightPos = loc("uLightPos");
    p.lightColor = loc("uLightColor");
    p.lightSpot = loc("uLightSpot");
    p.skinned = loc("uSkinned");
    p.bones = loc("uBones");
    p.partMode = loc("uPartMode");
    p.partAlpha = loc("uPartAlpha");
  }
  // Room for a busy frame of interface; grows (once) only past it.
  batch_.Reserve(16384, 24576, 256);
  fadedParts_.reserve(16);
  // Two textures a call (the atlas and the font, mostly): a few more calls, a quarter of the samples.
  batch_.unitsPerCall = 2;
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  // The vertex array records the attribute layout together with the vertex buffer bound at that
  // moment, and the index buffer binding too. DrawBatch can therefore give both buffers new
  // storage later without describing the layout again, as long as the buffer names stay the same.
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  using V = UIBatch::Vertex;
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  // Normalized bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                        reinterpret_cast<void*>(offsetof(V, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, unit)));
  glBindVertexArray(0);
  blob_ = MakeBlob();
  ready_ = true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  Log::Infof("[Render] {} on {}", version != nullptr ? version : "?", gpu != nullptr ? gpu : "?");
  DeviceServices::SetGraphics(gpu != nullptr ? gpu : "n/a", vendor != nullptr ? vendor : "n/a",
                              version != nullptr ? version : "n/a", 0);
  return true;
}

// Gives the GL name for a texture, uploading its pixels when it is new or its version has changed.
// Null becomes the white texture. A render target has its picture on the GPU already, so its name
// comes from targets_ and no pixels are uploaded.
unsigned Renderer::TextureFor(const Texture* texture) {
  if (texture == nullptr) texture = Texture::White().get();
  if (texture->renderTarget) {
    auto it = targets_.find(texture->id());
    if (it != targets_.end()) return it->second.tex;
    texture = Texture::White().get();  // not drawn into yet
  }
  // A first lookup adds an entry whose name 0 marks it as not made yet. A version change keeps the
  // name and replaces the contents.
  GpuTexture& g = textures_[texture->id()];
  if (g.tex != 0 && g.version == texture->version()) return g.tex;
  if (g.tex == 0) glGenTextures(1, &g.tex);
  // Uploads go through a unit no draw samples, so what the draws have bound stays bound.
  GLint activeUnit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  // The trilinear filter set below needs a complete mipmap chain, and the smaller levels have to
  // be rebuilt from the new pixels at every upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  texture->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->linearFilter ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = texture->version();
  // Callers bind the returned name on the unit they had active, so it has to be active again when
  // this returns.
  glActiveTexture(static_cast<GLenum>(activeUnit));
  return g.tex;
}

// Makes the framebuffer on first use and gives its colour texture and depth buffer new storage
// when the size differs; an unchanged size returns at once, which keeps a call every frame cheap.
// After a resize the window's framebuffer is bound, so the caller binds the target itself.
void Renderer::SizeTarget(GpuTarget& t, int width, int height) {
  if (t.fbo != 0 && t.width == width && t.height == height) return;
  if (t.fbo == 0) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.tex);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = width;
  t.height = height;
  GLint activeUnit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glActiveTexture(static_cast<GLenum>(activeUnit));
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Errorf("[Render] The world target {}x{} is not complete", width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Feeds the automatic choice of render scale and logs just the frames on which it moved to another
// level.
void Renderer::NoteFrameTime(float seconds, float budgetSeconds) {
  if (!renderScale_.Note(seconds, budgetSeconds)) return;
  Log::Infof("[Render] The world is drawn at {:.0f} % of the window (frames of {:.1f} ms, budget {:.1f} ms)",
             renderScale_.scale() * 100.0f, seconds * 1000.0f, budgetSeconds * 1000.0f);
}

// Finds or makes the framebuffer behind a render-target texture and follows changes of that
// texture's size. It binds on whichever unit is active and ends with the window's framebuffer
// bound, so it belongs between cameras, where Render calls it, and not among a camera's draws.
Renderer::GpuTarget& Renderer::TargetFor(Texture& texture) {
  GpuTarget& t = targets_[texture.id()];
  if (t.fbo != 0 && t.width == texture.width() && t.height == texture.height()) return t;
  if (t.fbo == 0) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.tex);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = texture.width();
  t.height = texture.height();
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Errorf("[Render] Render target {} ({}x{}) is incomplete", texture.name, t.width, t.height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

// Returns the GPU copy of a mesh, uploading when its version differs from the one last sent. Code
// that edits vertices or indices directly has to call MarkChanged, or the old picture stays. After
// an upload no vertex array is bound; the caller binds g.vao.
Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  if (g.vao != 0 && g.version == mesh.version()) return g;
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // This comes before the buffer work because the index buffer's binding is stored in the bound
  // vertex array; bound earlier, it would land in another mesh's.
  glBindVertexArray(g.vao);
  // A mesh that changes every frame (the crew's sight) is written into the room it had: new
  // storage only when it outgrows it, sized by what the mesh has reserved.
  const std::size_t vbytes = mesh.vertices.size() * sizeof(MeshVertex);
  const std::size_t ibytes = mesh.indices.size() * sizeof(std::uint32_t);
  // Mesh versions start at 1, so a stored 0 means never uploaded. A first upload is taken for a
  // mesh that stays as it is; a second one shows that it changes.
  const bool changing = g.version != 0;
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  if (vbytes > g.vboBytes || !changing) {
    // The first upload takes the exact size. Later growth takes the vector's capacity: a mesh that
    // goes from 100 to 120 vertices with room for 200 gets storage for 200, and needs no more
    // until it passes that.
    g.vboBytes = std::max(vbytes, changing ? mesh.vertices.capacity() * sizeof(MeshVertex) : vbytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr,
                 changing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  }
  if (vbytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), mesh.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  if (ibytes > g.iboBytes || !changing) {
    g.iboBytes = std::max(ibytes, changing ? mesh.indices.capacity() * sizeof(std::uint32_t) : ibytes);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.iboBytes), nullptr,
                 changing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  }
  if (ibytes > 0)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), mesh.indices.data());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(4);
  // The whole-number bone index is converted to a float of the same value, not scaled to 0..1, to
  // match the shader's float attribute; the shader rounds it back to an int.
  glVertexAttribPointer(4, 1, GL_UNSIGNED_INT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, bone)));
  glBindVertexArray(0);
  g.version = mesh.version();
  g.indexCount = static_cast<int>(mesh.indices.size());
  // Worked out at upload because it walks all the triangles; the draws just read the flag when
  // they choose a program.
  g.flat = IsFlat(mesh);
  return g;
}

// Passes the frame's size on before drawing. With a size of zero the touch input keeps its
// previous one, while the interface is given at least 1 by 1.
void Renderer::Prepare(World& world, int width, int height) {
  // Fingers, the interface and the cameras all count in the pixels drawn.
  if (TouchInput* input = world.GetService<TouchInput>(); input != nullptr && width > 0 && height > 0) {
    input->screenSize = glm::vec2(static_cast<float>(width), static_cast<float>(height));
  }
  UISystem* ui = UISystem::Find(world);
  if (ui != nullptr) {
    ui->SetScreenSize(
        glm::vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))));
    // Ties the building of draw lists to whether this renderer is drawing.
    ui->buildDrawLists = enabled;
  }
}

// Draws one frame even when drawing is switched off, then restores the switch. The order counts:
// Prepare sets the size and turns on the building of draw lists, Refresh runs with both in place,
// and Render reads the canvases' lists.
void Renderer::RenderNow(World& world, int width, int height) {
  const bool was = enabled;
  enabled = true;
  Prepare(world, width, height);
  if (UISystem* ui = UISystem::Find(world)) ui->Refresh();
  Render(world, width, height);
  enabled = was;
}

// Draws one frame into the window's framebuffer without presenting it. The stats are reset here,
// added up by the draws and copied to the scene at the end. Before Init, while disabled or with an
// empty size it returns early, which leaves the scene's last stats as they were and keeps
// requested screenshots waiting.
void Renderer::Render(World& world, int width, int height) {
  if (!ready_ || !enabled || width <= 0 || height <= 0) return;
  stats_ = RenderStats{};
  RenderScene& scene = RenderScene::For(world);

  // World-space HUDs and effects turn the way the main camera faces.
  if (Camera* main = Camera::Main(world)) {
    // One rotation serves all cameras of the frame, so a second camera sees the billboards turned
    // towards the main one. It is set before any camera draws.
    const glm::quat facing = main->transform()->rotation();
    for (Billboard* b : scene.billboards) {
      if (b->isActiveAndEnabled()) b->transform()->SetRotation(facing);
    }
  }

  // Render targets first (lowest depth first), then the window's cameras.
  cameraOrder_.clear();
  for (Camera* c : scene.cameras) {
    if (c->isActiveAndEnabled()) cameraOrder_.push_back(c);
  }
  // Targets come first so that a window camera showing such a texture finds this frame's picture
  // in it. Within each group the lower depth draws first.
  auto before = [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr;
    const bool tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  // An insertion sort: `before` is strict, so cameras of equal depth keep the order in which they
  // registered.
  for (std::size_t i = 1; i < cameraOrder_.size(); ++i) {  // stable and without allocation
    for (std::size_t j = i; j > 0 && before(cameraOrder_[j], cameraOrder_[j - 1]); --j)
      std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
  }
  // The window's cameras draw the world at the render scale, into the world target below 1.
  const float scale = renderScale_.scale();
  // A scale of 1 skips the extra target and the copy. At 0.85 a window of 1080 by 2400 is drawn at
  // 918 by 2040; the floor of 1 keeps a tiny window from giving an empty target.
  const bool scaled = scale < 0.999f;
  const int worldWidth =
      scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))) : width;
  const int worldHeight =
      scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))) : height;
  if (scaled) SizeTarget(worldTarget_, worldWidth, worldHeight);
  bool windowCleared = false;
  for (Camera* c : cameraOrder_) {
    if (c->targetTexture) {
      Texture& target = *c->targetTexture;
      // The flag makes TextureFor look this texture up among the targets instead of uploading its
      // pixels, so it is set before anything samples it.
      target.renderTarget = true;
      GpuTarget& t = TargetFor(target);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      DrawCamera(world, scene, *c, t.width, t.height, true);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, scaled ? worldTarget_.fbo : 0);
      DrawCamera(world, scene, *c, worldWidth, worldHeight, false);
      windowCleared = true;
    }
  }
  if (scaled && windowCleared) {
    // Up to the window's size, smoothed (a blit: GLES 3.0 and WebGL 2 alike).
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, worldWidth, worldHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Set only when a scaled picture was really copied; otherwise the stats keep their default of
    // 1.
    stats_.renderScale = scale;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // No camera drew to the window, so it is cleared here to the cameras' default background colour.
  // Otherwise the canvases would land on whatever the buffer held.
  if (!windowCleared) {
    glClearColor(0.06f, 0.07f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Screen canvases over everything, in sorting order.
  if (UISystem* ui = UISystem::Find(world)) {
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    batch_.Clear();
    // The batch is shared with the world draws, which lift this limit, so it has to be set again
    // before the canvases are added.
    batch_.sharedAreaLimit = kSharedCallArea;
    for (Canvas* canvas : ui->canvases()) {
      if (!canvas->isActiveAndEnabled() || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay)
        continue;
      batch_.Add(canvas->drawList);
    }
    DrawBatch(ortho, false);
  }
  scene.lastStats = stats_;

  // Screenshots wait until the frame is complete, with the window's framebuffer and full viewport
  // in place for Capture to read. Swapping the list out first means each request is tried once,
  // even if its file cannot be written.
  if (!pendingShots_.empty()) {
    std::vector<std::string> shots;
    shots.swap(pendingShots_);
    for (const std::string& path : shots) WritePng(path);
  }
}

// Draws the scene as one camera sees it into the framebuffer the caller has bound. Opaque surfaces
// come first and fill the depth buffer, and the blended layers are then tested against it. The GL
// state needed is set at the start because an earlier camera or batch may have left another one.
void Renderer::DrawCamera(World& world, RenderScene& scene, Camera& camera, int width, int height,
                          bool toTarget) {
  glViewport(0, 0, width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  glm::mat4 proj = camera.ProjectionMatrix(aspect);
  // Render targets are stored top row first, like every other texture.
  if (toTarget) proj = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * proj;
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProj = proj * view;
  const glm::vec3 eye = camera.transform()->position();
  const glm::vec3 forward = camera.transform()->forward();

  // A depth clear obeys the depth mask, so writing must be on before the clear or the old depths
  // would stay.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClear::SolidColor) {
    const glm::vec4& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  // Lights: the first directional light, and the point/spot lights nearest the camera's focus.
  glm::vec3 focus = eye + forward * 10.0f;
  // A camera looking down takes the point where its view meets the ground: from a height of 10
  // with forward.y = -0.5 that is 20 units along. A nearly level view would meet it far away or
  // not at all, so 10 units ahead serves instead.
  if (forward.y < -0.05f) focus = eye + forward * ((scene.shadowGroundY - eye.y) / forward.y);
  const Light* sun = nullptr;
  sortScratch_.clear();
  for (const Light* l : scene.lights) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    if (l->type == LightType::Directional) {
      if (sun == nullptr) sun = l;
      continue;
    }
    const glm::vec3 d = l->transform()->position() - focus;
    sortScratch_.emplace_back(glm::dot(d, d), l);
  }
  // Squared distances give the same order without a root. Lights past kMaxPointLights are left out
  // for this camera; the shader's arrays and loop hold 16, so that constant and the shader have to
  // be changed together.
  std::sort(sortScratch_.begin(), sortScratch_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const int count = std::min<int>(kMaxPointLights, static_cast<int>(sortScratch_.size()));
  glm::vec4 pos[kMaxPointLights];
  glm::vec4 col[kMaxPointLights];
  glm::vec4 spot[kMaxPointLights];
  for (int i = 0; i < count; ++i) {
    // The scratch list is shared: lights here, see-through meshes further down. Each use clears
    // it, fills it with one type and casts back to that type.
    const Light& l = *static_cast<const Light*>(sortScratch_[static_cast<std::size_t>(i)].second);
    pos[i] = glm::vec4(l.transform()->position(), std::max(0.01f, l.range));
    const bool isSpot = l.type == LightType::Spot;
    // Half of the full cone angle is what the shader compares: an inner 30 degrees gives cos 15 =
    // 0.966 and an outer 45 gives cos 22.5 = 0.924, with a smooth fade between. No cosine reaches
    // -2, so that value marks a point light, which the shader tells by testing against -1.5.
    col[i] =
        glm::vec4(l.color * l.intensity, isSpot ? std::cos(glm::radians(l.innerSpotAngle * 0.5f)) : -2.0f);
    spot[i] =
        glm::vec4(l.transform()->forward(), isSpot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -1.0f);
  }
  stats_.lights = count + (sun != nullptr ? 1 : 0);

  // A light's forward is the way it shines, while the shader wants the way towards it, hence the
  // minus. Without a sun the black colour cancels the term, so the direction then has no effect.
  const glm::vec3 sunDir = sun != nullptr ? -sun->transform()->forward() : glm::vec3(0, 1, 0);
  const glm::vec3 sunColor = sun != nullptr ? sun->color * sun->intensity : glm::vec3(0.0f);
  // What is the same for all meshes of this camera goes to each variant once here, since uniforms
  // are kept per program. The draw below then sets just what differs from mesh to mesh.
  for (const LitProgram& p : litPrograms_) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.ambient, 1, glm::value_ptr(scene.ambientColor));
    glUniform3fv(p.dirDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(p.dirColor, 1, glm::value_ptr(sunColor));
    glUniform1i(p.lightCount, count);
    if (count > 0) {
      glUniform4fv(p.lightPos, count, glm::value_ptr(pos[0]));
      glUniform4fv(p.lightColor, count, glm::value_ptr(col[0]));
      glUniform4fv(p.lightSpot, count, glm::value_ptr(spot[0]));
    }
    if (p.tex >= 0) glUniform1i(p.tex, 0);
  }
  glUseProgram(plainProgram_);
  glUniformMatrix4fv(plain_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  unsigned program = 0;  // in use by the draws below (0: unknown, after a batch)

  // Which parts of a merged mesh a draw shows (the shader's uPartMode).
  constexpr int kWhole = 0, kOpaqueParts = 1, kFadedParts = 2;
  auto draw = [&](const MeshRenderer& r, int partPass) {
    const Mesh& mesh = *r.mesh;
    if (mesh.indices.empty()) return;
    const Material& mat = *r.material;
    const glm::mat4 model = r.transform()->localToWorldMatrix();
    // Cut to the 12 matrices the shader's array holds; without a palette the count is 0 and the
    // vertices stay in the object's own space.
    const int bones = r.bones != nullptr ? std::min(r.boneCount, MeshRenderer::kMaxBones) : 0;
    GpuMesh& g = MeshFor(mesh);
    // The plain program has no bones, parts or texture, so a mesh qualifies only when it needs
    // none of them.
    if (mat.unlit && mat.texture == nullptr && bones == 0 && partPass == kWhole) {
      if (program != plainProgram_) glUseProgram(program = plainProgram_);
      glUniformMatrix4fv(plain_.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniform4fv(plain_.color, 1, glm::value_ptr(mat.color));
      glUniform3fv(plain_.emission, 1, glm::value_ptr(mat.emission));
    } else {
      // A texture needs the textured program whatever the lighting. Light per vertex is right only
      // for flat faces with no point or spot light, whose falloff changes across a face; a single
      // such light sends flat meshes to the per-pixel program too.
      const LitProgram& lit = litPrograms_[mat.texture != nullptr ? kPixelLitTextured
                                           : count == 0 && g.flat ? kVertexLit
                                                                  : kPixelLit];
      if (program != lit.id) glUseProgram(program = lit.id);
      // An unevenly scaled object would tilt its normals if they went through the model matrix
      // itself; the inverse transpose keeps them perpendicular.
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(lit.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
      glUniform4fv(lit.color, 1, glm::value_ptr(mat.color));
      glUniform3fv(lit.emission, 1, glm::value_ptr(mat.emission));
      glUniform1i(lit.unlit, mat.unlit ? 1 : 0);
      glUniform1i(lit.skinned, bones > 0 ? 1 : 0);
      if (bones > 0) glUniformMatrix4fv(lit.bones, bones, GL_FALSE, glm::value_ptr(r.bones[0]));
      glUniform1i(lit.partMode, partPass);
      if (partPass != kWhole) {
        const int parts = std::min(r.partCount, MeshRenderer::kMaxParts);
        glm::vec4 alpha[MeshRenderer::kMaxParts / 4];
        for (int i = 0; i < parts; ++i) alpha[i / 4][i % 4] = r.partAlpha[i];
        // Four opacities travel in each vec4, and the last one is filled up with opaque. Five
        // parts make two vec4s, with the last three places set to 1. The 256 parts allowed fill
        // the shader's 64 exactly.
        for (int i = parts; i % 4 != 0; ++i) alpha[i / 4][i % 4] = 1.0f;
        glUniform4fv(lit.partAlpha, (parts + 3) / 4, glm::value_ptr(alpha[0]));
      }
      // The texture goes to unit 0, the one the samplers were set to and the one left active for
      // these draws.
      if (mat.texture != nullptr) glBindTexture(GL_TEXTURE_2D, TextureFor(mat.texture.get()));
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshes;
    stats_.triangles += g.indexCount / 3;
  };
  // Layer 3 is tested against bit 8 of the camera's mask. The layer is wrapped to 0..31 because
  // shifting a 32-bit value by more is undefined. A renderer still without a mesh or material is
  // skipped, which the draw relies on when it dereferences both.
  auto visible = [&](const MeshRenderer* r) {
    return r->isActiveAndEnabled() && r->mesh && r->material &&
           (camera.cullingMask & (1u << (static_cast<unsigned>(r->gameObject()->layer) & 31u))) != 0;
  };

  // Opaque meshes; of a merged mesh, its opaque parts (the faded ones are kept for last).
  auto hasParts = [](const MeshRenderer& r) {
    // Parts and bones both read the vertex's bone index, so one mesh cannot use both; a bone
    // palette takes precedence and the mesh is drawn whole.
    return r.partAlpha != nullptr && r.partCount > 0 && r.bones == nullptr;
  };
  fadedParts_.clear();
  // Two rounds over the same list: first the ordinary meshes, then the backgrounds, whose hidden
  // pixels the depth test can then reject.
  for (const bool backgrounds : {false, true}) {
    for (const MeshRenderer* r : scene.renderers) {
      if (!visible(r) || r->material->transparent || r->background != backgrounds) continue;
      if (!hasParts(*r)) {
        draw(*r, kWhole);
        continue;
      }
      draw(*r, kOpaqueParts);
      const int parts = std::min(r->partCount, MeshRenderer::kMaxParts);
      // The threshold has to equal the one in the vertex shader. A part that the opaque pass
      // leaves out as faded must bring its mesh into this list, or it would not be drawn at all.
      if (std::any_of(r->partAlpha, r->partAlpha + parts, [](float a) { return a < 0.999f; }))
        fadedParts_.push_back(r);
    }
  }
  glBindVertexArray(0);

  // Blob shadows and particles, as one batch of soft spots.
  effects_.Clear();
  const std::uint32_t shadow = PackColor(scene.shadowColor);
  for (const MeshRenderer* r : scene.renderers) {
    if (!r->blobShadow || !visible(r)) continue;
    const glm::vec3 p = r->transform()->position();
    const float s = r->blobShadowRadius;
    // Slightly above the ground, so that the depth test does not make the spot flicker against a
    // floor at the same height.
    const float y = scene.shadowGroundY + 0.02f;
    effects_.Use(blob_.get(), false, glm::vec4(0.0f));
    const std::uint32_t first = effects_.AddVertex({p.x - s, y, p.z + s}, {0, 1}, shadow);
    effects_.AddVertex({p.x + s, y, p.z + s}, {1, 1}, shadow);
    effects_.AddVertex({p.x + s, y, p.z - s}, {1, 0}, shadow);
    effects_.AddVertex({p.x - s, y, p.z - s}, {0, 0}, shadow);
    effects_.AddQuad(first);
  }
  const glm::vec3 right = camera.transform()->right();
  const glm::vec3 up = camera.transform()->up();
  for (const ParticleEmitter* e : scene.emitters) {
    if (!e->isActiveAndEnabled() || e->particles().empty()) continue;
    effects_.Use(e->texture ? e->texture.get() : blob_.get(), false, glm::vec4(0.0f));
    for (const ParticleEmitter::Particle& p : e->particles()) {
      const float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
      const std::uint32_t c = PackColor(glm::mix(e->startColor, e->endColor, t));
      // The size is half the side of the square: 0.25 gives a dot 0.5 units wide. The camera's
      // right and up axes keep it facing the view.
      const glm::vec3 a = right * p.size;
      const glm::vec3 b = up * p.size;
      const std::uint32_t first = effects_.AddVertex(p.position - a - b, {0, 1}, c);
      effects_.AddVertex(p.position + a - b, {1, 1}, c);
      effects_.AddVertex(p.position + a + b, {1, 0}, c);
      effects_.AddVertex(p.position - a + b, {0, 0}, c);
      effects_.AddQuad(first);
    }
  }
  if (!effects_.indices.empty()) {
    batch_.Clear();
    batch_.sharedAreaLimit = std::numeric_limits<float>::infinity();  // world units
    batch_.Add(effects_);
    DrawBatch(viewProj, true);
    // The batch switched programs. Without this reset the next draw could take its program to be
    // still in use and send its uniforms to the wrong one.
    program = 0;
  }

  // See-through meshes, farthest first.
  sortScratch_.clear();
  for (const MeshRenderer* r : scene.renderers) {
    if (!visible(r) || !r->material->transparent) continue;
    // Distance is measured to the object's origin, not to its nearest surface, so the order is per
    // object.
    const glm::vec3 d = r->transform()->position() - eye;
    sortScratch_.emplace_back(glm::dot(d, d), r);
  }
  if (!sortScratch_.empty()) {
    std::sort(sortScratch_.begin(), sortScratch_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque ones but write no depth, so a
    // nearer one does not cut away what lies behind it; the order from far to near does the
    // layering.
    glDepthMask(GL_FALSE);
    for (const auto& [dist, r] : sortScratch_) draw(*static_cast<const MeshRenderer*>(r), kWhole);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  // World-space canvases (HUDs above the crew).
  if (camera.drawWorldCanvases) {
    if (UISystem* ui = UISystem::Find(world)) {
      batch_.Clear();
      batch_.sharedAreaLimit = std::numeric_limits<float>::infinity();  // world units
      for (Canvas* canvas : ui->canvases()) {
        if (!canvas->isActiveAndEnabled() || canvas->renderMode != CanvasRenderMode::WorldSpace) continue;
        if ((camera.cullingMask & (1u << (static_cast<unsigned>(canvas->gameObject()->layer) & 31u))) == 0)
          continue;
        batch_.Add(canvas->drawList);
      }
      DrawBatch(viewProj, true);
      // The canvases went through the batch as well, so the program in use is unknown again.
      program = 0;
    }
  }

  // Faded parts over everything behind them (floors, sight on the floor, figures, their HUDs): their
  // depth first, then their colour only where each one's nearest surface is, so a wall's far side,
  // top and trims never stack into stripes of different strength.
  if (!fadedParts_.empty()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The first pass writes depth alone and leaves the colour untouched, so afterwards the buffer
    // holds the nearest faded surface at each pixel.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const MeshRenderer* r : fadedParts_) draw(*r, kFadedParts);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The same draw again gives the same depths, thanks to the invariant position in the shader.
    // GL_LEQUAL lets exactly those pixels through and rejects the surfaces behind them, so a
    // wall's opacity is blended once.
    for (const MeshRenderer* r : fadedParts_) draw(*r, kFadedParts);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

// Uploads the filled batch and draws its calls in order, blended and without writing depth. World
// content passes depthTest true so that opaque meshes can hide it; screen canvases pass false and
// cover what is there. An empty batch returns before touching any state. Callers have to treat the
// program in use as changed afterwards.
void Renderer::DrawBatch(const glm::mat4& mvp, bool depthTest) {
  if (batch_.empty()) return;
  const UiProgram* current = nullptr;
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const std::size_t vbytes = batch_.vertices.size() * sizeof(UIBatch::Vertex);
  if (vbytes > uiVboSize_) {
    // Growing at least doubles the storage, so a slowly rising size seldom reallocates: from 1000
    // bytes, a need of 1100 gives 2000. The old contents are lost, which does no harm as the whole
    // batch is written from the start below.
    uiVboSize_ = std::max(vbytes, uiVboSize_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboSize_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), batch_.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  const std::size_t ibytes = batch_.indices.size() * sizeof(std::uint32_t);
  if (ibytes > uiIboSize_) {
    uiIboSize_ = std::max(ibytes, uiIboSize_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboSize_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), batch_.indices.data());
  glEnable(GL_BLEND);
  // Colour is mixed by the source's alpha, while the alpha channel adds up coverage: 0.5 over 0.5
  // gives 0.5 + 0.5 x 0.5 = 0.75. Weighting alpha by itself as well would leave 0.5, too thin for
  // a picture sampled later.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  // Remembers what this call has bound on each unit to skip repeats. It starts at 0, which is no
  // texture's name, so the first use of a unit binds whatever an earlier draw left there.
  unsigned bound[UIBatch::kTextureUnits] = {};
  for (const UIBatch::Call& call : batch_.calls) {
    if (call.indexCount == 0) continue;
    if (call.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(call.clip.x)), static_cast<GLint>(std::floor(call.clip.y)),
                static_cast<GLsizei>(std::ceil(call.clip.z)), static_cast<GLsizei>(std::ceil(call.clip.w)));
    } else {
      // The test stays on from an earlier clipped call, so an unclipped one has to turn it off or
      // it would be cut to that rectangle.
      glDisable(GL_SCISSOR_TEST);
    }
    // The shortest program that covers this call's textures.
    const UiProgram* program = &uiPrograms_.back();
    // The programs are stored by rising number of units, so the first that fits is the shortest:
    // three textures take the program for four. The starting value, the largest, stands if none
    // fits.
    for (const UiProgram& p : uiPrograms_) {
      if (p.units >= call.textureCount) {
        program = &p;
        break;
      }
    }
    if (program != current) {
      current = program;
      glUseProgram(program->id);
      glUniformMatrix4fv(program->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    }
    for (int unit = 0; unit < call.textureCount; ++unit) {
      // This may upload in the middle of the loop. It does so on a unit of its own, which keeps
      // `bound` true for the units drawn from.
      const unsigned tex = TextureFor(call.textures[static_cast<std::size_t>(unit)]);
      if (bound[unit] == tex) continue;
      bound[unit] = tex;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    // With an index buffer bound, the last argument is an offset in bytes: first index 300 starts
    // at byte 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(call.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(call.indexCount / 3);
  }
  // The mesh draws that follow bind their texture on the active unit and expect it to be unit 0.
  // Depth writing goes back on for the same reason.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Reads the window's framebuffer into a new texture, taking the size from the current viewport, so
// it fits right after Render, which leaves the viewport at the full window. It has to run before
// the buffers are swapped, as the contents may be undefined after that. An empty viewport gives
// null.
std::shared_ptr<Texture> Renderer::Capture() const {
  GLint viewport[4] = {0, 0, 0, 0};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = viewport[2];
  const int h = viewport[3];
  if (w <= 0 || h <= 0) return nullptr;
  auto picture = std::make_shared<Texture>(w, h);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Rows are read without padding, which the stride of width x 4 below counts on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // GL delivers the bottom row first and a Texture keeps the top row first, so the rows are
    // copied in reverse: with a height of 4, picture row 0 comes from row 3.
    std::memcpy(picture->pixels().data() + static_cast<std::size_t>(y) * stride,
                rows.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride);
  }
  // Blending leaves alphas below 255 in the window, which would make the saved picture see-through
  // in places.
  for (std::size_t i = 3; i < picture->pixels().size(); i += 4) picture->pixels()[i] = 255;  // opaque picture
  picture->name = "screenshot";
  return picture;
}

// Writes four bytes per pixel with the top row first; the last argument is the length of a row in
// bytes. Returns false, with the path logged, when the file cannot be written.
bool Renderer::WritePng(const Texture& picture, const std::string& path) {
  if (stbi_write_png(path.c_str(), picture.width(), picture.height(), 4, picture.pixels().data(),
                     picture.width() * 4) == 0) {
    Log::Errorf("[Render] Cannot write the screenshot {}", path);
    return false;
  }
  return true;
}

// Captures and writes in one step, so the timing rules of Capture apply here too. Each way of
// failing is logged once, by whichever step met it, and success logs the picture's size.
bool Renderer::WritePng(const std::string& path) const {
  const std::shared_ptr<Texture> picture = Capture();
  if (!picture) {
    Log::Errorf("[Render] Nothing to capture for {}", path);
    return false;
  }
  if (!WritePng(*picture, path)) return false;
  Log::Infof("[Render] Screenshot {} ({}x{})", path, picture->width(), picture->height());
  return true;
}

}  // namespace lurk
