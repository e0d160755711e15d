/*
 * Resolves characters to glyphs through a chain of faces and scales em-based metrics to a font
 * size. Find does the search and remembers its answer; HasCharacter and Advance build on it.
 * Default creates the built-in fonts and shares them for the rest of the process.
 */
#include "Engine/UI/Text/Font.h"

#include <array>
#include <cstdio>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Text/FontLocator.h"

namespace Engine::UI {

Font::Font(std::string name, std::vector<FaceEntry> faces) : name_(std::move(name)) {
    for (auto& entry : faces) {
        // Null faces are dropped, so the code below can dereference every entry; a list of nulls
        // alone fails like an empty one.
        if (entry.Face) faces_.push_back(std::move(entry));
    }
    if (faces_.empty()) throw ArgumentError("Font '" + name_ + "' needs at least one face");
    const FontFace& primary = *faces_.front().Face;
    ascender_ = primary.Ascender();
    // The face gives a negative descender; descent_ flips it to a positive depth, and info_ below
    // flips it back.
    descent_ = -primary.Descender();
    lineHeight_ = primary.LineHeight();
    info_.PointSize = 100.0f;
    info_.Scale = 1.0f;
    info_.LineHeight = lineHeight_ * info_.PointSize;
    info_.Ascender = ascender_ * info_.PointSize;
    info_.Descender = -descent_ * info_.PointSize;
}

std::shared_ptr<Font> Font::Create(std::string name, std::vector<FaceEntry> faces) {
    return std::make_shared<Font>(std::move(name), std::move(faces));
}

std::shared_ptr<Font> Font::Default(FontRole role) {
    static std::array<std::shared_ptr<Font>, 3> fonts;
    const auto slot = static_cast<std::size_t>(role);
    // A role outside the table falls back to Regular.
    if (slot >= fonts.size()) return Default(FontRole::Regular);
    if (fonts[slot]) return fonts[slot];
    auto regular = FontFace::Load(FontLocator::Find("DejaVuSans.ttf"));
    auto cjk = FontFace::Load(FontLocator::Find("wqy-microhei.ttc"), 0);
    // Bold is built first because the other two store it as their bold font. Asking for one role
    // fills all three slots.
    if (!fonts[2]) {
        auto boldFace = FontFace::Load(FontLocator::Find("DejaVuSans-Bold.ttf"));
        fonts[2] = Create("DejaVu Sans Bold", {{boldFace, 0.0f}, {cjk, 0.035f}});
    }
    if (!fonts[0]) {
        fonts[0] = Create("DejaVu Sans", {{regular, 0.0f}, {cjk, 0.0f}});
        fonts[0]->SetBoldFont(fonts[2]);
    }
    if (!fonts[1]) {
        fonts[1] = Create("DejaVu Sans Medium", {{regular, 0.015f}, {cjk, 0.015f}});
        fonts[1]->SetBoldFont(fonts[2]);
    }
    return fonts[slot];
}

Font::GlyphRef Font::Find(char32_t codePoint) const {
    if (auto it = cache_.find(codePoint); it != cache_.end()) return it->second;
    GlyphRef ref;
    for (const FaceEntry& entry : faces_) {
        const unsigned index = entry.Face->GlyphIndex(codePoint);
        if (index == 0) continue;
        ref = {entry.Face.get(), index, entry.Embolden, true};
        break;
    }
    // Glyph 0 of the first face stands in for a missing character, so Face is set even when Found
    // is false. Misses are cached too.
    if (!ref.Found) ref = {faces_.front().Face.get(), 0, faces_.front().Embolden, false};
    cache_.emplace(codePoint, ref);
    return ref;
}

bool Font::HasCharacter(char32_t codePoint) const { return Find(codePoint).Found; }

float Font::Advance(char32_t codePoint, float fontSize) const {
    const GlyphRef ref = Find(codePoint);
    if (!ref.Found) return 0.0f;
    // Emboldening widens the advance as well: 0.015 em at size 40 adds 0.6.
    return (ref.Face->Advance(ref.Index) + ref.Embolden) * fontSize;
}

float Font::Ascender(float fontSize) const { return ascender_ * fontSize; }
float Font::Descent(float fontSize) const { return descent_ * fontSize; }
float Font::LineHeight(float fontSize) const { return lineHeight_ * fontSize; }

void Font::ReportMissing(char32_t codePoint) const {
    // The insert succeeds only the first time, which limits the warning to one per character.
    if (!reported_.insert(codePoint).second) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    Log::Warning("Font '" + name_ + "' has no glyph for " + code + "; it is drawn as a box");
}

} // namespace Engine::UI
