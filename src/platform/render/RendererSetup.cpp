// The renderer's programs and fixed GL objects (primitive meshes, white picture, samplers, the
// batch's buffers): made by init, released by the destructor.
#include <cstddef>
#include <string>
#include <tuple>

#include "platform/render/internal/RendererGl.h"

namespace pa {

using namespace rendergl;

namespace {

// Meshes: position, normal, uv. Texture v grows upwards on meshes; the shader flips it to the
// picture's top-down rows.
// Meshes, instanced: every instance brings its own transform, normal matrix, colour and
// texture placement, so all the figures' limbs of one shape go in one draw. Light is worked
// out per vertex: the shapes are simple and a software rasteriser spends its time on pixels.
// Texture v grows upwards on meshes; the shader flips it to the picture's top-down rows.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iMvp0;
layout(location = 4) in vec4 iMvp1;
layout(location = 5) in vec4 iMvp2;
layout(location = 6) in vec4 iMvp3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  gl_Position = mat4(iMvp0, iMvp1, iMvp2, iMvp3) * vec4(aPos, 1.0);
  vec3 light = vec3(1.0);
  if (uLit == 1) {
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  }
  vColor = vec4(iColor.rgb * light, iColor.a);
#ifdef TEXTURED
  vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
#endif
}
)";

const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uTex, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

// The two mesh programs: with a picture, and plain colour (no texture fetch per pixel).
const char* kTexturedHeader = "#version 330 core\n#define TEXTURED\n";
const char* kFlatHeader = "#version 330 core\n";

// Quads built on the CPU: sprites, shadows, particles, canvas and GUI.
const char* kBatchVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

const char* kBatchFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The same quads showing their picture as it is: the least a software rasteriser can shade.
const char* kPictureFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

GLuint compile(GLenum type, const char* header, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {header, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* header, const char* vs, const char* fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, header, vs, error);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, header, fs, error) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  Impl& m = *impl_;
  if (!m.batchProgram) return;  // never initialised: no GL context to release into
  for (auto& [k, g] : m.textures) glDeleteTextures(1, &g.id);
  for (auto& [k, g] : m.meshes) freeMesh(g);
  for (auto& levels : m.primitives) {
    for (GpuMesh& g : levels) freeMesh(g);
  }
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteTextures(1, &m.whiteTexture);
  glDeleteSamplers(1, &m.samplerRepeat);
  glDeleteSamplers(1, &m.samplerClamp);
  glDeleteSamplers(1, &m.samplerRepeatFlat);
  glDeleteSamplers(1, &m.samplerNearest);
  glDeleteVertexArrays(1, &m.batchVao);
  glDeleteBuffers(1, &m.batchVbo);
  if (m.fbo) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteRenderbuffers(1, &m.fboColor);
    glDeleteRenderbuffers(1, &m.fboDepth);
  }
  for (const auto& p : m.meshPrograms) glDeleteProgram(p.id);
  glDeleteProgram(m.batchProgram);
  glDeleteProgram(m.pictureProgram);
}

bool Renderer::init(std::string& error) {
  Impl& m = *impl_;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  const char* headers[2] = {kTexturedHeader, kFlatHeader};
  for (std::size_t i = 0; i < m.meshPrograms.size(); ++i) {
    auto& mp = m.meshPrograms[i];
    mp.id = link(headers[i], kMeshVertex, kMeshFragment, error);
    if (!mp.id) return false;
    mp.tex = glGetUniformLocation(mp.id, "uTex");
    mp.lit = glGetUniformLocation(mp.id, "uLit");
    mp.lightDir = glGetUniformLocation(mp.id, "uLightDir");
    mp.lightColor = glGetUniformLocation(mp.id, "uLightColor");
    mp.ambient = glGetUniformLocation(mp.id, "uAmbient");
    glUseProgram(mp.id);
    if (mp.tex >= 0) glUniform1i(mp.tex, 0);
  }
  for (auto [program, uniforms, fragment] :
       {std::tuple{&m.batchProgram, &m.bu, kBatchFragment}, std::tuple{&m.pictureProgram, &m.pu, kPictureFragment}}) {
    *program = link(kFlatHeader, kBatchVertex, fragment, error);
    if (!*program) return false;
    *uniforms = {glGetUniformLocation(*program, "uMvp"), glGetUniformLocation(*program, "uTex")};
    glUseProgram(*program);
    glUniform1i(uniforms->tex, 0);
  }
  glUseProgram(0);

  glGenBuffers(1, &m.instanceVbo);
  for (int t = 1; t < kPrimitiveKinds; ++t) {
    const auto type = static_cast<PrimitiveType>(t);
    for (std::size_t lod = 0; lod < kLodSegments.size(); ++lod) {
      if (lod > 0 && !roundPrimitive(type)) break;
      m.uploadMesh(m.primitives[static_cast<std::size_t>(t)][lod], makePrimitiveMesh(type, kLodSegments[lod]));
    }
  }
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, m.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenerateMipmap(GL_TEXTURE_2D);
  for (GLuint* s : {&m.samplerRepeat, &m.samplerClamp, &m.samplerRepeatFlat, &m.samplerNearest}) {
    glGenSamplers(1, s);
    const GLint wrap = s == &m.samplerClamp || s == &m.samplerNearest ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const GLint filter = s == &m.samplerNearest ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(*s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(*s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(*s, GL_TEXTURE_MIN_FILTER, s == &m.samplerRepeat ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glSamplerParameteri(*s, GL_TEXTURE_MAG_FILTER, filter);
  }
  glGenVertexArrays(1, &m.batchVao);
  glGenBuffers(1, &m.batchVbo);
  glBindVertexArray(m.batchVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.batchVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                        reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                        reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                        reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glBindVertexArray(0);
  glDepthFunc(GL_LEQUAL);
  return true;
}

}  // namespace pa
