#include "platform/render/backend/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/backend/ArtSource.h"
#include "platform/render/backend/SvgRaster.h"

namespace Platform::Backend {

namespace {

constexpr int kMaxSide = ArtSource::kMaxSide;      // largest texture side we make
constexpr std::size_t kDefaultBudget = 96u << 20;  // texture bytes kept before old ones are dropped
constexpr int kStepsPerOctave = 4;                 // SVG scale ladder: 2^(1/4) apart

enum class VariantKind { Sized, Tiled, Outline };

struct Variant {
    VariantKind kind;
    int a = 0, b = 0, c = 0,
        d = 0;  // Sized: scale step; Tiled: tile w, h, strip w, h; Outline: base step, radius
    CachedTexture tex;
    long long lastUsed = 0;
};

struct Source {
    enum class Kind { Missing, Image, Svg } kind = Kind::Missing;
    int naturalWidth = 16, naturalHeight = 16;
    std::string bytes;  // the file, kept to rasterise or decode other sizes
    std::vector<Variant> variants;
    bool added = false;    // given at run time (AddImage): kept across Clear
    bool checked = false;  // rasterised once: an SVG whose document states its size is trusted until then
    std::string name;      // its path, for log lines
};

// Scale factor of a ladder step.
float StepScale(int step) {
    return std::pow(2.0f, static_cast<float>(step) / kStepsPerOctave);
}

// The smallest ladder step whose scale is at least `scale`.
int StepFor(float scale) {
    scale = std::clamp(scale, 1.0f / 256.0f, 4096.0f);
    return static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-3f));
}

}  // namespace

struct TextureCache::Impl {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Source> sources;
    CachedTexture fallback, white, dot, none;
    long long frame = 1;
    unsigned long long generation = 0;
    std::size_t bytes = 0;
    std::size_t budget = kDefaultBudget;
    ArtSource art;

    // A w x h RGBA32 texture filled by rows from `blocks` (surfaces or cached pixels stacked top to bottom,
    // each given as pixels, pitch and height): no whole surface is made in between.
    struct Rows {
        const void* pixels;
        int pitch, height;
    };
    CachedTexture UploadRows(int w, int h, const std::vector<Rows>& blocks, bool opaque) {
        CachedTexture t;
        if (!renderer || blocks.empty()) return t;
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        bool good = t.texture != nullptr;
        int y = 0;
        for (const Rows& b : blocks) {
            SDL_Rect rows{0, y, w, b.height};
            good = good && SDL_UpdateTexture(t.texture, &rows, b.pixels, b.pitch) == 0;
            y += b.height;
        }
        if (!good) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            Log::Warn(std::string("render: cannot create a texture: ") + SDL_GetError());
            return CachedTexture{};
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.width = w;
        t.height = h;
        t.opaque = opaque;
        bytes += static_cast<std::size_t>(t.width) * t.height * 4;
        return t;
    }

    // A texture straight from a cached raster's pixels.
    CachedTexture UploadView(const RasterView& view) {
        if (!view) return CachedTexture{};
        return UploadRows(view.width(), view.height(), {{view.pixels(), view.width() * 4, view.height()}},
                          view.opaque());
    }

    CachedTexture Upload(SDL_Surface* s, bool nearest = false) {
        CachedTexture t;
        if (!s || !renderer) return t;
        t.texture = SDL_CreateTextureFromSurface(renderer, s);
        if (!t.texture) {
            Log::Warn(std::string("render: cannot create a texture: ") + SDL_GetError());
            return t;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        t.width = s->w;
        t.height = s->h;
        t.opaque = Opaque(*s);
        bytes += static_cast<std::size_t>(t.width) * t.height * 4;
        return t;
    }

    void Release(CachedTexture& t) {
        if (!t.texture) return;
        SDL_DestroyTexture(t.texture);
        bytes -= std::min(bytes, static_cast<std::size_t>(t.width) * t.height * 4);
        t = CachedTexture{};
    }

    // The art of `src` as an RGBA surface from the art source; SVG at the given size (aspect kept), images
    // as decoded.
    SDL_Surface* Decode(const Source& src, int w, int h) {
        return art.Raster(src.name, src.bytes, src.kind == Source::Kind::Svg, w, h);
    }

    // A raster of a trusted SVG failed: from now on it is missing, with one line.
    void Distrust(Source& src) {
        if (src.kind != Source::Kind::Svg || src.checked) return;
        Log::Warn("render: cannot decode sprite '" + src.name + "' (" + SDL_GetError() +
                  "); drawing a checker instead");
        for (Variant& v : src.variants) Release(v.tex);
        src.variants.clear();
        src.kind = Source::Kind::Missing;
        src.bytes.clear();
    }

    // The ladder step and raster size ForSize uses for art drawn at about pixelWidth x pixelHeight.
    struct Plan {
        int step = 0, w = 1, h = 1;
    };
    Plan PlanFor(const Source& src, float pixelWidth, float pixelHeight) const {
        float sx = std::abs(pixelWidth) / static_cast<float>(src.naturalWidth);
        float sy = std::abs(pixelHeight) / static_cast<float>(src.naturalHeight);
        float hi = std::max(sx, sy), lo = std::min(sx, sy);
        int step = StepFor(std::min(hi, 2.0f * lo));
        auto sideAt = [&](int st, int natural) {
            return std::max(1,
                            static_cast<int>(std::ceil(static_cast<float>(natural) * StepScale(st) - 1e-3f)));
        };
        // Art drawn larger than the screen shows only a part of itself: no side needs more pixels than one
        // and a half times the output's longer side.
        int outW = 0, outH = 0;
        if (!renderer || SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) outW = outH = 0;
        const int longest = std::clamp(
            static_cast<int>(std::ceil(1.5f * static_cast<float>(std::max(outW, outH)))), 256, kMaxSide);
        while (step > -8 * kStepsPerOctave &&
               (sideAt(step, src.naturalWidth) > longest || sideAt(step, src.naturalHeight) > longest))
            --step;
        return Plan{step, sideAt(step, src.naturalWidth), sideAt(step, src.naturalHeight)};
    }

    // The raster of this plan from the disk cache, made a texture; false on a miss.
    bool AddCached(Source& src, const Plan& plan) {
        const RasterView view = art.Cached(src.bytes, plan.w, plan.h);
        if (!view) return false;
        Variant v{VariantKind::Sized, plan.step, 0, 0, 0, UploadView(view), frame};
        if (!v.tex.texture) return false;
        src.checked = true;
        src.variants.push_back(v);
        return true;
    }

    // A raster ForSize would make: one source at one plan.
    struct Job {
        Source* src;
        Plan plan;
        SDL_Surface* surface = nullptr;
        bool fromDisk = false;
    };

    // Makes the textures of these plans: from the disk cache where it has them, else rasterised all at once
    // by the art source.
    void MakeSized(std::vector<Job>& wanted) {
        std::vector<ArtSource::Wanted> rasters;
        std::vector<Job*> made;
        for (Job& j : wanted) {
            if (AddCached(*j.src, j.plan)) continue;
            rasters.push_back({&j.src->name, &j.src->bytes, j.plan.w, j.plan.h});
            made.push_back(&j);
        }
        art.RasteriseAll(rasters);
        for (size_t i = 0; i < made.size(); ++i) {
            Job& j = *made[i];
            Settle(*j.src, rasters[i].surface != nullptr);
            if (rasters[i].surface) Add(*j.src, VariantKind::Sized, j.plan.step, 0, 0, 0, rasters[i].surface);
        }
    }

    // Exactly w x h pixels of the art for drawing (tiles and silhouettes need the size to the pixel): the
    // first raster of a trusted SVG settles whether it is usable.
    SDL_Surface* RasterExact(Source& src, int w, int h) {
        SDL_Surface* s = art.ExactRaster(src.name, src.bytes, src.kind == Source::Kind::Svg, w, h);
        Settle(src, s != nullptr);
        return s;
    }

    void Settle(Source& src, bool rasterised) {
        if (rasterised)
            src.checked = true;
        else
            Distrust(src);
    }

    // Decodes src.bytes once: kind, natural size and the natural texture; false with `why` when it fails.
    // `checkNow`: an SVG is rasterised small to check it at once (downloads), else when first drawn.
    bool Open(Source& src, bool svg, bool checkNow, std::string& why) {
        src.kind = svg ? Source::Kind::Svg : Source::Kind::Image;
        // SDL_image's SVG loader leaks its parse result on a document it cannot size: refuse non-SVG text
        // first.
        SDL_Surface* s = nullptr;
        if (svg) {
            const bool looksSvg = ArtSource::LooksLikeSvg(src.bytes);
            int w = 0, h = 0;
            if (looksSvg && SvgDocumentSize(src.bytes, w, h) && w <= kMaxSide && h <= kMaxSide) {
                // The size from the document: the natural raster, which the drawn size rarely matches, is
                // made only when asked for.
                src.naturalWidth = w;
                src.naturalHeight = h;
                if (!checkNow) return true;
                SDL_Surface* check = Decode(src, std::min(w, 8), std::min(h, 8));
                if (check) {
                    SDL_FreeSurface(check);
                    src.checked = true;
                    return true;
                }
                why = SDL_GetError();
                src.kind = Source::Kind::Missing;
                src.bytes.clear();
                return false;
            }
            if (looksSvg)
                s = Decode(src, 0, 0);
            else
                SDL_SetError("not an SVG document");
        } else {
            s = Decode(src, 0, 0);
        }
        if (!s || s->w <= 0 || s->h <= 0 || s->w > kMaxSide || s->h > kMaxSide) {
            why = s ? "larger than " + std::to_string(kMaxSide) + " pixels" : SDL_GetError();
            if (s) SDL_FreeSurface(s);
            src.kind = Source::Kind::Missing;
            src.bytes.clear();
            return false;
        }
        src.naturalWidth = s->w;
        src.naturalHeight = s->h;
        src.checked = true;
        // The natural raster is the step-0 texture of an SVG and the only texture of an image.
        Variant v{VariantKind::Sized, 0, 0, 0, 0, Upload(s), frame};
        if (v.tex.texture) src.variants.push_back(v);
        SDL_FreeSurface(s);
        return true;
    }

    Source& Load(const std::string& path) {
        auto it = sources.find(path);
        if (it != sources.end()) return it->second;
        Source& src = sources[path];
        src.name = path;
        std::string why;
        if (!ArtSource::Read(path, src.bytes, why)) {
            Log::Warn("render: cannot load sprite '" + path + "' (" + why + "); drawing a checker instead");
            src.bytes.clear();
            return src;
        }
        if (!Open(src, ArtSource::NamedSvg(path), false, why))
            Log::Warn("render: cannot decode sprite '" + path + "' (" + why + "); drawing a checker instead");
        return src;
    }

    // The natural texture of an image, made again after Clear for images added at run time.
    Variant* Natural(Source& src) {
        if (Variant* v = Find(src, VariantKind::Sized, 0)) return v;
        SDL_Surface* s = src.bytes.empty() ? nullptr : Decode(src, 0, 0);
        if (!s) return nullptr;
        Add(src, VariantKind::Sized, 0, 0, 0, 0, s);
        return Find(src, VariantKind::Sized, 0);
    }

    Variant* Find(Source& src, VariantKind kind, int a, int b = 0, int c = 0, int d = 0) {
        for (Variant& v : src.variants)
            if (v.kind == kind && v.a == a && v.b == b && v.c == c && v.d == d) {
                v.lastUsed = frame;
                return &v;
            }
        return nullptr;
    }

    CachedTexture Add(Source& src, VariantKind kind, int a, int b, int c, int d, SDL_Surface* s) {
        Variant v{kind, a, b, c, d, Upload(s), frame};
        if (s) SDL_FreeSurface(s);
        if (!v.tex.texture) return none;
        src.variants.push_back(v);
        return src.variants.back().tex;
    }

    CachedTexture Fallback() {
        if (!fallback.texture && renderer) {
            SDL_Surface* s = ArtSource::Checker();
            if (s) {
                fallback = Upload(s, true);
                fallback.fallback = true;
                SDL_FreeSurface(s);
            }
        }
        return fallback;
    }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == impl_->renderer) return;
    Clear();
    impl_->renderer = renderer;
}

SDL_Renderer* TextureCache::renderer() const {
    return impl_->renderer;
}

SpriteInfo TextureCache::Info(const std::string& path) {
    Source& src = impl_->Load(path);
    SpriteInfo info;
    info.missing = src.kind == Source::Kind::Missing;
    info.naturalWidth = static_cast<float>(src.naturalWidth);
    info.naturalHeight = static_cast<float>(src.naturalHeight);
    return info;
}

CachedTexture TextureCache::ForSize(const std::string& path, float pixelWidth, float pixelHeight) {
    Impl& m = *impl_;
    Source& src = m.Load(path);
    if (src.kind == Source::Kind::Missing) return m.Fallback();
    if (src.kind == Source::Kind::Image) {
        if (Variant* v = m.Natural(src)) return v->tex;
        return m.Fallback();
    }
    const Impl::Plan plan = m.PlanFor(src, pixelWidth, pixelHeight);
    if (Variant* v = m.Find(src, VariantKind::Sized, plan.step)) return v->tex;
    std::vector<Impl::Job> one;
    one.push_back(Impl::Job{&src, plan, nullptr, false});
    m.MakeSized(one);
    if (Variant* v = m.Find(src, VariantKind::Sized, plan.step)) return v->tex;
    return m.Fallback();
}

void TextureCache::Prepare(const std::vector<TextureRequest>& requests) {
    Impl& m = *impl_;
    std::vector<Impl::Job> wanted;
    for (const TextureRequest& r : requests) {
        if (!r.path || r.path->empty()) continue;
        Source& src = m.Load(*r.path);
        if (src.kind != Source::Kind::Svg) continue;
        const Impl::Plan plan = m.PlanFor(src, r.pixelWidth, r.pixelHeight);
        if (m.Find(src, VariantKind::Sized, plan.step)) continue;
        bool planned = false;
        for (const Impl::Job& j : wanted) planned = planned || (j.src == &src && j.plan.step == plan.step);
        if (!planned) wanted.push_back(Impl::Job{&src, plan, nullptr, false});
    }
    m.MakeSized(wanted);
}

CachedTexture TextureCache::Tiled(const std::string& path, int tileWidth, int tileHeight, int minWidth,
                                  int height) {
    Impl& m = *impl_;
    Source& src = m.Load(path);
    if (src.kind == Source::Kind::Missing) return m.Fallback();
    tileWidth = std::clamp(tileWidth, 1, kMaxSide);
    tileHeight = std::clamp(tileHeight, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    int width = 64;
    while (width < minWidth && width < kMaxSide) width *= 2;
    if (Variant* v = m.Find(src, VariantKind::Tiled, tileWidth, tileHeight, width, height)) return v->tex;
    SDL_Surface* tile = m.RasterExact(src, tileWidth, tileHeight);
    SDL_Surface* strip = ArtSource::Strip(tile, width, height);
    if (tile) SDL_FreeSurface(tile);
    if (!strip) return m.Fallback();
    return m.Add(src, VariantKind::Tiled, tileWidth, tileHeight, width, height, strip);
}

CachedTexture TextureCache::Outline(const std::string& path, const CachedTexture& base, int radius) {
    Impl& m = *impl_;
    Source& src = m.Load(path);
    if (src.kind == Source::Kind::Missing || !base.texture || base.fallback) return m.none;
    radius = std::clamp(radius, 1, 64);
    int step = 0;
    bool found = false;
    for (const Variant& v : src.variants)
        if (v.kind == VariantKind::Sized && v.tex.texture == base.texture) {
            step = v.a;
            found = true;
        }
    if (!found) return m.none;
    if (Variant* v = m.Find(src, VariantKind::Outline, step, radius)) return v->tex;

    SDL_Surface* s = m.RasterExact(src, base.width, base.height);
    if (!s) return m.none;
    SDL_Surface* out = ArtSource::Silhouette(*s, radius);
    SDL_FreeSurface(s);
    if (!out) return m.none;
    return m.Add(src, VariantKind::Outline, step, radius, 0, 0, out);
}

CachedTexture TextureCache::White() {
    Impl& m = *impl_;
    if (!m.white.texture && m.renderer) {
        if (SDL_Surface* s = ArtSource::WhiteSquare()) {
            m.white = m.Upload(s, true);
            SDL_FreeSurface(s);
        }
    }
    return m.white;
}

CachedTexture TextureCache::Dot() {
    Impl& m = *impl_;
    if (!m.dot.texture && m.renderer) {
        if (SDL_Surface* s = ArtSource::SoftDot()) {
            m.dot = m.Upload(s);
            SDL_FreeSurface(s);
        }
    }
    return m.dot;
}

void TextureCache::EndFrame() {
    Impl& m = *impl_;
    if (m.bytes > m.budget) {
        // Oldest first, never one used in this frame.
        struct Old {
            long long used;
            Source* src;
            SDL_Texture* tex;
        };
        std::vector<Old> old;
        for (auto& [path, src] : m.sources)
            for (Variant& v : src.variants)
                if (v.lastUsed < m.frame) old.push_back({v.lastUsed, &src, v.tex.texture});
        std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.used < b.used; });
        for (const Old& o : old) {
            if (m.bytes <= m.budget) break;
            auto& list = o.src->variants;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].tex.texture == o.tex) {
                    m.Release(list[i].tex);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
    }
    ++m.frame;
}

void TextureCache::Clear() {
    Impl& m = *impl_;
    ++m.generation;
    for (auto it = m.sources.begin(); it != m.sources.end();) {
        for (Variant& v : it->second.variants) m.Release(v.tex);
        it->second.variants.clear();
        if (it->second.added)
            ++it;
        else
            it = m.sources.erase(it);
    }
    m.Release(m.fallback);
    m.Release(m.white);
    m.Release(m.dot);
    m.bytes = 0;
}

bool TextureCache::AddImage(const std::string& name, std::string bytes, std::string& error) {
    Impl& m = *impl_;
    if (name.empty() || bytes.empty() || bytes.size() > ArtSource::kMaxFileBytes) {
        error = "render: image '" + name + "' is empty, unnamed or larger than 16 MB";
        return false;
    }
    RemoveImage(name);
    if (auto shadowed = m.sources.find(name); shadowed != m.sources.end()) {  // an asset file of that name
        for (Variant& v : shadowed->second.variants) m.Release(v.tex);
        m.sources.erase(shadowed);
    }
    ++m.generation;
    Source src;
    src.bytes = std::move(bytes);
    const bool svg = ArtSource::LooksLikeSvg(src.bytes);
    std::string why;
    if (!m.Open(src, svg, true, why)) {
        for (Variant& v : src.variants) m.Release(v.tex);
        error = "render: image '" + name + "' does not decode (" + why + ")";
        return false;
    }
    src.added = true;
    m.sources[name] = std::move(src);
    return true;
}

void TextureCache::RemoveImage(const std::string& name) {
    Impl& m = *impl_;
    auto it = m.sources.find(name);
    if (it == m.sources.end() || !it->second.added) return;
    for (Variant& v : it->second.variants) m.Release(v.tex);
    m.sources.erase(it);
    ++m.generation;
}

void TextureCache::SetRasterCache(const std::string& directory, const std::string& baked) {
    impl_->art.SetRasterCache(directory, baked);
}

SDL_Surface* TextureCache::CachedRaster(const std::string& document,
                                        std::shared_ptr<const void>& keeper) const {
    return impl_->art.CachedAnySize(document, keeper);
}

void TextureCache::KeepRaster(const std::string& document, const SDL_Surface& raster) {
    impl_->art.KeepAnySize(document, raster);
}

long long TextureCache::rasterisations() const {
    return impl_->art.rasterisations();
}
unsigned long long TextureCache::generation() const {
    return impl_->generation;
}
std::size_t TextureCache::bytes() const {
    return impl_->bytes;
}
void TextureCache::SetBudget(std::size_t bytes) {
    impl_->budget = bytes;
}

}  // namespace Platform::Backend
