/*
 * Finds the texture behind a sprite name on demand and turns the element's rectangle into
 * triangles for the batch. The setters only record what to show and whether it still needs a
 * lookup; texture() does that lookup, and both drawing and size queries go through it. draw works
 * in frame pixels, prepares the shadow and border, and leaves early if nothing would be seen.
 * Without a texture it emits one panel; with one it emits shadow, picture and border as separate
 * layers, in that order.
 */
#include "engine/ui/Image.h"

#include "engine/platform/Log.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBatch.h"

#include <filesystem>

namespace wn {

namespace {
// A slash or an extension marks a file, so "icons/star" and "star.png" are paths while
// "rounded_tile" is a generated texture.
bool looksLikePath(const std::string& name) {
    return name.find('/') != std::string::npos || std::filesystem::path(name).has_extension();
}
} // namespace

void Image::setSprite(std::string name) {
    // Setting the same name again keeps the loaded texture and does not retry a failed lookup.
    if (name == spriteName_) return;
    spriteName_ = std::move(name);
    texture_.reset();
    src_ = {};
    resolved_ = spriteName_.empty();
}

void Image::setTexture(std::shared_ptr<Texture> texture, Rect src) {
    // Clearing the name stops a lookup from replacing this texture, and lets a later setSprite
    // with the earlier name take effect.
    spriteName_.clear();
    texture_ = std::move(texture);
    src_ = src;
    resolved_ = true;
}

void Image::clearSprite() {
    setTexture(nullptr);
}

void Image::resolveSprite() {
    if (resolved_) return;
    EngineContext& ctx = context();
    if (!ctx.textures) return; // no pictures in this run (a headless test); try again later
    // Set before loading, so a failed load is not repeated and logged on each draw.
    resolved_ = true;
    if (looksLikePath(spriteName_)) {
        std::string path = spriteName_;
        if (!std::filesystem::path(path).is_absolute() && ctx.resources) {
            auto found = ctx.resources->pathOf(path);
            // A path the resources do not know is passed to the loader unchanged.
            if (!found.empty()) path = found.string();
        }
        texture_ = ctx.textures->load(path);
    } else {
        texture_ = ctx.textures->generated(spriteName_);
    }
    if (!texture_)
        log::warning("Image " + object().path() + ": no sprite \"" + spriteName_ +
                     "\"; drawing its shape instead");
}

const Texture* Image::texture() {
    resolveSprite();
    return texture_ && texture_->valid() ? texture_.get() : nullptr;
}

Vec2 Image::spriteSize() {
    const Texture* t = texture();
    if (!t) return {};
    if (src_.w > 0 && src_.h > 0) return src_.size();
    return {float(t->width()), float(t->height())};
}

void Image::setNativeSize() {
    Vec2 s = spriteSize();
    if (RectTransform* rt = rectTransform(); rt && s.x > 0 && s.y > 0) rt->setSize(s);
}

void Image::calculateLayoutInputHorizontal() {
    nativeSize_ = hasSprite() ? spriteSize() : Vec2{};
}

Rect Image::drawRect(Rect r) {
    if (shape == Shape::Circle) {
        float d = std::min(r.w, r.h);
        return {r.x + (r.w - d) * 0.5f, r.y + (r.h - d) * 0.5f, d, d};
    }
    if (preserveAspect) {
        Vec2 s = spriteSize();
        if (s.x > 0 && s.y > 0 && r.w > 0 && r.h > 0) {
            // The smaller ratio makes the whole picture fit: a 50 x 50 sprite in a 200 x 100
            // rectangle gets k = 2, so it is drawn 100 x 100 with 50 units free on either side.
            float k = std::min(r.w / s.x, r.h / s.y);
            Vec2 fit = s * k;
            return {r.x + (r.w - fit.x) * 0.5f, r.y + (r.h - fit.y) * 0.5f, fit.x, fit.y};
        }
    }
    return r;
}

// The margins left by preserveAspect still count as hits; the corners around a circle do not.
bool Image::hitTest(Vec2 p, Rect rect) const {
    if (shape != Shape::Circle) return rect.contains(p);
    float d = std::min(rect.w, rect.h);
    Vec2 c = rect.center();
    // Compares squared lengths: d * d / 4 is the squared radius of the circle drawRect centres
    // here.
    return (p - c).lengthSq() <= d * d * 0.25f;
}

void Image::draw(UiBatch& batch, Rect rect, float groupAlpha) {
    const Texture* tex = texture();
    Rect f = batch.toFrame(drawRect(rect));
    if (f.w <= 0 || f.h <= 0) return;
    const Vec2 fs = batch.frameScale();
    const float px = std::min(fs.x, fs.y); // pixels per unit for radii and widths
    const float groupA = clamp01(groupAlpha);

    PanelStyle style;
    style.rect = f;
    style.cornerRadius = shape == Shape::RoundedRect ? cornerRadius * px
                         : shape == Shape::Circle    ? std::min(f.w, f.h) * 0.5f
                                                     : 0;
    style.fill = drawColor(groupA);
    if (gradientBottom) {
        Color b = *gradientBottom * tint();
        b.a *= groupA;
        style.bottomFill = b;
    }
    std::optional<PanelShadow> sh;
    Rect reach = f;
    if (shadow && shadow->color.a * groupA > 0) {
        PanelShadow s;
        // Offsets are y up but the frame is y down, so the sign flips: -8 units at scale 2 become
        // 16 pixels downwards.
        s.offset = {shadow->offset.x * fs.x, -shadow->offset.y * fs.y};
        s.blur = shadow->blur * px;
        s.color = shadow->color;
        s.color.a *= groupA;
        sh = s;
        // Widens the visibility test so that an element just out of view still draws a shadow that
        // reaches in: blur 16 and offset (0, -8) at scale 1 add 24 pixels on each side.
        float grow = s.blur + std::max(std::fabs(s.offset.x), std::fabs(s.offset.y));
        reach = {f.x - grow, f.y - grow, f.w + 2 * grow, f.h + 2 * grow};
    }
    std::optional<PanelBorder> bd;
    if (border && border->width > 0 && border->color.a * groupA > 0) {
        PanelBorder b;
        // The border follows the state tint as the fill does, while the shadow colour takes only
        // the group alpha.
        b.color = border->color * tint();
        b.color.a *= groupA;
        b.width = border->width * px;
        bd = b;
    }
    if (!batch.visible(reach)) return;

    ImageFill fill{fillMethod, fillOrigin, fillAmount_, fillClockwise};
    const ImageFill* fillPtr = type == Type::Filled ? &fill : nullptr;
    if (fillPtr && fill.amount <= 0) return;
    ShapeBuilder& sb = batch.shapes();

    if (!tex) {
        if (style.fill.a <= 0 && !style.bottomFill && !sh && !bd) return;
        style.shadow = sh;
        style.border = bd;
        sb.clear();
        sb.panel(style);
        batch.add(sb, nullptr, fillPtr, f);
        return;
    }

    // A picture: the shadow under it and the border over it are plain geometry.
    if (sh) {
        // The panel itself moves by the offset and its shadow offset becomes zero, so the
        // rectangle given to the fill follows the shadow instead of the picture.
        PanelStyle s = style;
        s.fill = Color::clear();
        s.bottomFill.reset();
        s.rect = {f.x + sh->offset.x, f.y + sh->offset.y, f.w, f.h};
        s.shadow = PanelShadow{{0, 0}, sh->blur, sh->color};
        sb.clear();
        sb.panel(s);
        batch.add(sb, nullptr, fillPtr, s.rect);
    }
    Rect uv{0, 0, 1, 1};
    // Turns texels into 0..1 coordinates: in a 256-wide texture, x 64 and width 32 become 0.25 and
    // 0.125. An empty src_ keeps the whole texture.
    if (src_.w > 0 && src_.h > 0 && tex->width() > 0 && tex->height() > 0)
        uv = {src_.x / float(tex->width()), src_.y / float(tex->height()), src_.w / float(tex->width()),
              src_.h / float(tex->height())};
    Color tintColor = drawColor(groupA);
    sb.clear();
    if (shape == Shape::Rectangle) {
        sb.quad(Quad::fromRect(f), uv, tintColor);
        batch.add(sb, tex, fillPtr, f);
    } else {
        // Cut the picture to the shape: build the panel, then give each corner the
        // texture coordinate of where it lies.
        PanelStyle s = style;
        s.fill = tintColor;
        s.bottomFill.reset();
        sb.panel(s);
        auto& vs = batch.scratchVertices();
        // The vertices are copied so their coordinates can be rewritten, but the indices still
        // come from sb, so sb must stay untouched until the add below.
        vs.assign(sb.vertices().begin(), sb.vertices().end());
        for (Vertex& v : vs) {
            // The clamp gives a vertex outside f the coordinate of the nearest edge, so it does
            // not reach into neighbouring parts of the texture.
            float u = clamp01((v.position.x - f.x) / f.w), w = clamp01((v.position.y - f.y) / f.h);
            v.uv = {uv.x + u * uv.w, uv.y + w * uv.h};
        }
        batch.add(vs, sb.indices(), tex, fillPtr, f);
    }
    if (bd) {
        PanelStyle s = style;
        // A clear fill leaves the picture visible under the border.
        s.fill = Color::clear();
        s.bottomFill.reset();
        s.border = bd;
        sb.clear();
        sb.panel(s);
        batch.add(sb, nullptr, fillPtr, f);
    }
}

} // namespace wn
