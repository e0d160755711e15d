/*
 * Loads outline fonts through FreeType, serves their metrics in ems and renders single glyphs to
 * coverage bitmaps. Load keeps each face in a process-wide table, so callers asking for the same
 * file and index share one object along with its glyph and advance caches. Rasterize changes the
 * size and glyph slot of that shared FreeType face, while the metrics stay independent of size.
 */
#include "Engine/UI/Text/FontFace.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include "Engine/Core/Errors.h"

namespace Engine::UI {

namespace {

// FreeType's library and the loaded faces live for the whole process.
struct FreeTypeState {
    FT_Library Library = nullptr;
    // Keyed by path text and face index; two spellings of one path load two faces.
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> Faces;
};

FreeTypeState& State() {
    // Allocated once and not deleted, so static destruction at exit does not release the library
    // under faces still held elsewhere. If initialisation throws, the static stays unset and the
    // next call tries again.
    static FreeTypeState* state = [] {
        auto* s = new FreeTypeState();
        if (FT_Init_FreeType(&s->Library) != 0) throw InvalidOperationError("FreeType could not be initialised");
        return s;
    }();
    return *state;
}

} // namespace

// Keeps FreeType's types out of the header and owns the face, so a throw from Load after opening
// still releases it.
struct FontFace::Impl {
    FT_Face Face = nullptr;
    mutable std::unordered_map<char32_t, unsigned> Glyphs;
    mutable std::unordered_map<unsigned, float> Advances;
    // The size last set on Face, 0 before the first; it must change together with
    // FT_Set_Pixel_Sizes.
    mutable int CurrentPixelSize = 0;
    ~Impl() {
        if (Face) FT_Done_Face(Face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex) {
    FreeTypeState& state = State();
    const auto key = std::make_pair(path, faceIndex);
    if (auto it = state.Faces.find(key); it != state.Faces.end()) return it->second;

    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw IoError("Font file not found: " + path);
    auto impl = std::make_unique<Impl>();
    const FT_Error result = FT_New_Face(state.Library, path.c_str(), faceIndex, &impl->Face);
    if (result != 0 || !impl->Face) {
        // Cleared so that the destructor does not pass a face that failed to open to FT_Done_Face.
        impl->Face = nullptr;
        throw InvalidDataError("Font file '" + path + "' (face " + std::to_string(faceIndex) +
                               ") could not be read by FreeType (error " + std::to_string(result) + ")");
    }
    FT_Face face = impl->Face;
    if (!FT_IS_SCALABLE(face))
        throw InvalidDataError("Font file '" + path + "' has no scalable outlines; only outline fonts are supported");
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    // The constructor is private, which rules out make_shared.
    std::shared_ptr<FontFace> loaded(new FontFace(std::move(impl)));
    loaded->path_ = path;
    loaded->family_ = face->family_name ? face->family_name : "";
    loaded->style_ = face->style_name ? face->style_name : "";
    loaded->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // The metrics below are divided by this, so a face without a usable value gets 1000.
    loaded->unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const float em = static_cast<float>(loaded->unitsPerEm_);
    loaded->ascender_ = static_cast<float>(face->ascender) / em;
    loaded->descender_ = static_cast<float>(face->descender) / em;
    loaded->lineHeight_ = static_cast<float>(face->height) / em;
    // Lines must not overlap: ascender 0.93 and descender -0.24 need 1.17, so a stated height of
    // 1.1 is raised to that.
    if (loaded->lineHeight_ < loaded->ascender_ - loaded->descender_)
        loaded->lineHeight_ = loaded->ascender_ - loaded->descender_;
    state.Faces.emplace(key, loaded);
    return loaded;
}

unsigned FontFace::GlyphIndex(char32_t codePoint) const {
    auto& cache = impl_->Glyphs;
    if (auto it = cache.find(codePoint); it != cache.end()) return it->second;
    const unsigned index = FT_Get_Char_Index(impl_->Face, static_cast<FT_ULong>(codePoint));
    // A result of 0 is cached as well, so a missing character is looked up once.
    cache.emplace(codePoint, index);
    return index;
}

float FontFace::Advance(unsigned glyphIndex) const {
    auto& cache = impl_->Advances;
    if (auto it = cache.find(glyphIndex); it != cache.end()) return it->second;
    FT_Fixed advance = 0;
    float value = 0.0f;
    // FT_LOAD_NO_SCALE returns font units: 1024 in a face of 2048 units per em becomes 0.5. On
    // failure the advance is 0, and that is cached.
    if (FT_Get_Advance(impl_->Face, glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0)
        value = static_cast<float>(advance) / static_cast<float>(unitsPerEm_);
    cache.emplace(glyphIndex, value);
    return value;
}

bool FontFace::Rasterize(unsigned glyphIndex, int pixelSize, float embolden, Bitmap& out) const {
    // Reset first, so each false return leaves an empty bitmap.
    out = Bitmap{};
    FT_Face face = impl_->Face;
    if (pixelSize <= 0) return false;
    if (impl_->CurrentPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        impl_->CurrentPixelSize = pixelSize;
    }
    // Light hinting keeps horizontal metrics as laid out while sharpening stems.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && embolden > 0.0f) {
        // FreeType outlines use 1/64 pixel units: 0.035 em at 40 pixels is 1.4 pixels, or 89 after
        // truncation.
        const auto strength = static_cast<FT_Pos>(embolden * static_cast<float>(pixelSize) * 64.0f);
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.Width = static_cast<int>(bitmap.width);
    out.Height = static_cast<int>(bitmap.rows);
    out.Left = slot->bitmap_left;
    out.Top = slot->bitmap_top;
    out.Coverage.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
    for (int row = 0; row < out.Height; ++row) {
        // Source rows lie pitch bytes apart, which may differ from the width, while Coverage is
        // packed without gaps. A bitmap of no size copies nothing and still returns true.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + out.Width, out.Coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.Width);
    }
    return true;
}

} // namespace Engine::UI
