/*
 * Turns a scene into WebGL draw calls. Each frame, drawFrame fits the canvas to the page, clears
 * it, has the scene walker fill a draw list and hands that to submit, which uploads it once and
 * draws it batch by batch, with textureFor finding or decoding the pictures. The constructor needs
 * the context before makeProgram, and both before it listens to the texture cache; context_ ends
 * above 0 only when both worked. Several entries of textures_ may share the id blank_, so whatever
 * deletes textures must spare it.
 */
#include "engine/render/web/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>
#include <stb/stb_image.h>

#include <cstddef>

#include "engine/director/Director.h"
#include "engine/render/Letterbox.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Vertices come in output pixels (origin top left); the shader turns them into clip space.
constexpr const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec2 u_size;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
})";

// The texel is multiplied by the vertex colour, so a white texel leaves the colour as it is: one
// program serves both pictures and plain quads.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
})";

// Attribute slots, fixed here so that makeProgram (which binds the names to them) and submit
// (which points them at the vertices) agree without asking GL.
constexpr GLuint kPosition = 0;
constexpr GLuint kColor = 1;
constexpr GLuint kUv = 2;

// Returns 0 when the source does not compile; GL never gives that number to a shader.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint upload(const unsigned char* pixels, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter wants mipmaps, and none are made here: without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return id;
}

const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's buffer offsets
}

}  // namespace

WebGlRenderer::WebGlRenderer(std::string canvas, TextureCache* cache)
    : canvas_(std::move(canvas)), cache_(cache) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // so that a screenshot of the page shows the frame
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context_ <= 0) {
        context_ = 0;
        return;
    }
    emscripten_webgl_make_context_current(context_);
    if (!makeProgram()) {
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
        return;
    }
    // A picture the cache lets go frees its GPU copy (every scene change would keep them all
    // otherwise); a reloaded one is decoded again when next drawn.
    if (cache_ != nullptr) {
        // The callback holds `this`, so the destructor has to unregister it. Removal and reload
        // are treated alike, and a null texture means all of them.
        listener_ = cache_->addListener([this](const Texture* texture, TextureEvent) {
            if (texture != nullptr) {
                dropTexture(texture->id());
            } else {
                dropTextures();
            }
        });
    }
}

void WebGlRenderer::dropTexture(unsigned textureId) {
    const auto known = textures_.find(textureId);
    if (known == textures_.end()) {
        return;
    }
    // blank_ stands in for pictures that could not be read, and untextured quads draw with it too:
    // only the map entry goes, not the texture.
    if (known->second != blank_) {
        glDeleteTextures(1, &known->second);
    }
    textures_.erase(known);
}

void WebGlRenderer::dropTextures() {
    for (const auto& [textureId, id] : textures_) {
        if (id != blank_) {
            glDeleteTextures(1, &id);
        }
    }
    textures_.clear();
}

WebGlRenderer::~WebGlRenderer() {
    if (cache_ != nullptr && listener_ >= 0) {
        cache_->removeListener(listener_);
    }
    // Destroying the context takes the program, buffers and textures with it, so none are deleted
    // one by one.
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebGlRenderer::makeProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Slots bound by name take effect at the next link, so these calls must stay before
    // glLinkProgram.
    glBindAttribLocation(program_, kPosition, "a_pos");
    glBindAttribLocation(program_, kColor, "a_color");
    glBindAttribLocation(program_, kUv, "a_uv");
    glLinkProgram(program_);
    // An attached shader is only marked for deletion, and lives on for as long as the program
    // needs it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        return false;
    }
    sizeUniform_ = glGetUniformLocation(program_, "u_size");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    const unsigned char white[4] = {255, 255, 255, 255};
    blank_ = upload(white, 1, 1);
    // After a lost context the old ids mean nothing, so they are forgotten without
    // glDeleteTextures, and textureFor decodes each picture again.
    textures_.clear();
    return true;
}

void WebGlRenderer::contextRestored() {
    if (context_ > 0) {
        emscripten_webgl_make_context_current(context_);
        makeProgram();
    }
}

unsigned WebGlRenderer::textureFor(const Texture& texture) {
    const auto known = textures_.find(texture.id());
    if (known != textures_.end()) {
        return known->second;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which is the RGBA layout
    // upload expects.
    unsigned char* pixels = stbi_load(texture.path().c_str(), &width, &height, &channels, 4);
    GLuint id = blank_;
    if (pixels != nullptr) {
        id = upload(pixels, width, height);
        stbi_image_free(pixels);
    }
    // A failed load is stored too, as blank_, so the file is not tried again every frame; an event
    // from the cache drops the entry and allows another try.
    textures_.emplace(texture.id(), id);
    return id;
}

void WebGlRenderer::drawFrame(Director& director) {
    if (context_ <= 0 || emscripten_is_webgl_context_lost(context_) != 0) {
        return;  // until the browser gives the context back
    }
    // The canvas's drawing buffer follows its size on the page, in device pixels.
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // For example, 800 CSS pixels at a ratio of 1.5 make a buffer 1200 pixels wide.
    const int width = static_cast<int>(cssWidth * ratio);
    const int height = static_cast<int>(cssHeight * ratio);
    if (width <= 0 || height <= 0) {
        return;
    }
    int shownWidth = 0;
    int shownHeight = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &shownWidth, &shownHeight);
    // Setting the size reallocates and clears the drawing buffer, so it is done only on a change.
    if (shownWidth != width || shownHeight != height) {
        emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    }
    emscripten_webgl_make_context_current(context_);
    // glClear obeys the scissor, which the last batch of the previous frame may have left on; the
    // bars would then keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const Letterbox box(director.designSize(), {static_cast<float>(width), static_cast<float>(height)});
    const Rect area = box.area();
    const int areaX = static_cast<int>(area.origin.x);
    const int areaY = static_cast<int>(area.origin.y);
    const int areaWidth = static_cast<int>(area.size.width);
    const int areaHeight = static_cast<int>(area.size.height);
    if (areaWidth <= 0 || areaHeight <= 0) {
        return;
    }
    frame_.clear();
    drawer_.build(director, {static_cast<float>(areaWidth), static_cast<float>(areaHeight)}, frame_);
    // GL counts from the bottom edge, the area from the top, hence the flip. The viewport and
    // u_size must both match the size given to build, or the vertices land scaled.
    glViewport(areaX, height - areaY - areaHeight, areaWidth, areaHeight);
    glUseProgram(program_);
    glUniform2f(sizeUniform_, static_cast<float>(areaWidth), static_cast<float>(areaHeight));
    submit(frame_, areaX, areaY, height);
}

void WebGlRenderer::submit(const DrawList& list, int areaX, int areaY, int bufferHeight) {
    if (list.vertices().empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(int)),
                 list.indices().data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kUv);
    glEnable(GL_BLEND);
    constexpr GLsizei kStride = sizeof(DrawVertex);
    // There is no depth buffer, so the order of the batches decides what covers what.
    for (const DrawBatch& batch : list.batches()) {
        // Indices count from the batch's first vertex: the attributes start there.
        const std::size_t base = batch.firstVertex * sizeof(DrawVertex);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                              offset(base + offsetof(DrawVertex, x)));
        // GL_TRUE scales the bytes to 0..1: 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              offset(base + offsetof(DrawVertex, color)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kStride, offset(base + offsetof(DrawVertex, u)));
        // textureFor may upload, which binds the new texture, but it runs before this bind, so the
        // right one ends up bound.
        glBindTexture(GL_TEXTURE_2D, batch.texture != nullptr ? textureFor(*batch.texture) : blank_);
        // With 0.5 at alpha 0.6 over 0.4, normal blending gives 0.3 + 0.16 = 0.46, additive 0.3 +
        // 0.4 = 0.7.
        glBlendFunc(GL_SRC_ALPHA, batch.blend == BlendMode::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const int x = areaX + static_cast<int>(batch.clip.origin.x);
            const int top = areaY + static_cast<int>(batch.clip.origin.y);
            const int h = static_cast<int>(batch.clip.size.height);
            // The clip is measured from the area's top, the scissor from the buffer's bottom. With
            // a buffer 1000 high, areaY 100 and a clip at y 50, 200 high, top is 150 and the
            // scissor starts at 1000 - 150 - 200 = 650.
            glScissor(x, bufferHeight - top - h, static_cast<int>(batch.clip.size.width), h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The index type must match the int elements uploaded above, and the offset is in bytes:
        // firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       offset(batch.firstIndex * sizeof(int)));
    }
}

}  // namespace engine
