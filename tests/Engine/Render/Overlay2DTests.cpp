/*
 * Checks the overlay that collects 2D quads and triangles into one list of vertices, indices and
 * draw items, together with the textures those items refer to. Drawing only appends to these
 * lists, so the tests inspect them directly and need no graphics device. One test runs the overlay
 * inside a host to check when its lists are emptied; the others create an overlay of their own.
 * Textures are named by number and have to be created before a draw uses them, except for the
 * built-in white one.
 */
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/Overlay2D.h"

using Engine::Overlay2D;
using Engine::OverlayWhiteTexture;
using Engine::Rect;

namespace {

// Builds w * h pixels of one colour at four bytes each, in the order red, green, blue, alpha. A 2
// by 1 image is therefore 8 bytes long.
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    return pixels;
}

TEST(Overlay2D, InstalledOnceAndEmptiedAsEachFrameBegins) {
    Engine::Host host;
    Overlay2D& overlay = Overlay2D::Install(host);
    // Installing again on the same host must return the existing overlay, because a second one
    // would split the drawing between two lists.
    EXPECT_EQ(&Overlay2D::Install(host), &overlay);
    EXPECT_EQ(host.Find<Engine::IOverlay2D>(), static_cast<Engine::IOverlay2D*>(&overlay));

    int drawnInFrame = 0;
    // The hook draws one quad per frame. If the lists were not emptied when a frame begins, the
    // second step would count 2 here.
    host.AddFrameHook(Engine::FramePhase::PostLateUpdate, [&] {
        overlay.DrawQuad({10, 10, 100, 50}, {0, 0, 1, 1}, OverlayWhiteTexture, {1, 0, 0, 1});
        drawnInFrame = static_cast<int>(overlay.Items().size());
    });
    host.Step(1.0f / 60.0f);
    host.Step(1.0f / 60.0f);
    EXPECT_EQ(drawnInFrame, 1);
    EXPECT_EQ(overlay.Items().size(), 1u); // what the frame drew stays readable after it
}

TEST(Overlay2D, QuadsKeepDrawOrderGeometryAndClip) {
    Overlay2D overlay;
    const auto texture = overlay.CreateTexture(2, 2, Solid(2, 2, 255, 255, 255, 255));
    overlay.DrawQuad({0, 0, 200, 100}, {0, 0, 1, 1}, OverlayWhiteTexture, {0.2f, 0.2f, 0.2f, 0.8f});
    // The clip starts at x 60 and so cuts through a quad that spans 50 to 90. The quad is listed
    // with its corners uncut and the clip stored beside it, which the position checks below rely
    // on.
    overlay.DrawQuad({50, 20, 40, 40}, {0, 0, 0.5f, 0.5f}, texture, {1.2f, 1, 1, 1}, Rect(60, 0, 100, 100));
    ASSERT_EQ(overlay.Items().size(), 2u);
    const auto& second = overlay.Items()[1];
    EXPECT_EQ(second.Texture, texture);
    EXPECT_EQ(second.Clip, Rect(60, 0, 100, 100));
    EXPECT_EQ(second.Color.r, 1.2f); // tints above 1 are kept
    const auto& v = overlay.Vertices();
    const auto& i = overlay.Indices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[i[second.FirstIndex]].Position, glm::vec2(50, 20));
    // The third index names the corner opposite the first: 50 + 40 and 20 + 40 give (90, 60). Its
    // texture coordinate is the far corner of the given area, (0.5, 0.5).
    EXPECT_EQ(v[i[second.FirstIndex + 2]].Position, glm::vec2(90, 60));
    EXPECT_EQ(v[i[second.FirstIndex + 2]].Uv, glm::vec2(0.5f, 0.5f));
}

TEST(Overlay2D, ClippedAwayAndEmptyQuadsAreNotListed) {
    Overlay2D overlay;
    // The quad ends at 10 and the clip begins at 20, so nothing would show. The next quad has no
    // width, and the last has an explicit clip of zero size, which must hide it and not count as
    // having no clip.
    overlay.DrawQuad({0, 0, 10, 10}, {0, 0, 1, 1}, OverlayWhiteTexture, {1, 1, 1, 1}, Rect(20, 20, 10, 10));
    overlay.DrawQuad({0, 0, 0, 10}, {0, 0, 1, 1}, OverlayWhiteTexture, {1, 1, 1, 1});
    overlay.DrawQuad({0, 0, 10, 10}, {0, 0, 1, 1}, OverlayWhiteTexture, {1, 1, 1, 1}, Rect(0, 0, 0, 0));
    EXPECT_TRUE(overlay.Items().empty());
}

TEST(Overlay2D, UnknownTextureIsLoggedOnceAndSkipped) {
    Engine::CaptureLogScope log;
    Overlay2D overlay;
    overlay.DrawQuad({0, 0, 10, 10}, {0, 0, 1, 1}, 42, {1, 1, 1, 1});
    overlay.DrawQuad({0, 0, 10, 10}, {0, 0, 1, 1}, 42, {1, 1, 1, 1});
    EXPECT_TRUE(overlay.Items().empty());
    // Two draws with the same unknown number leave one error, so a mistake repeated each frame
    // does not flood the log.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("texture 42"));
}

TEST(Overlay2D, TexturesAreCheckedAndUpdatedInPlace) {
    Overlay2D overlay;
    EXPECT_THROW(overlay.CreateTexture(0, 4, {}), Engine::ArgumentError);
    EXPECT_THROW(overlay.CreateTexture(2, 2, Solid(1, 1, 0, 0, 0, 0)), Engine::ArgumentError);
    // An empty pixel list is accepted and gives zeroed pixels, while a list of the wrong length is
    // refused, as above.
    const auto texture = overlay.CreateTexture(4, 2, {});
    EXPECT_EQ(overlay.TextureSize(texture), glm::ivec2(4, 2));
    EXPECT_EQ(overlay.TextureSize(OverlayWhiteTexture), glm::ivec2(1, 1));
    const auto version = overlay.FindTexture(texture)->Version;

    // Writes two pixels, at columns 1 and 2 of row 1. In a texture 4 wide, column 1 starts at byte
    // (1 * 4 + 1) * 4 = 20, and the pixels around the region must keep their zeros.
    overlay.UpdateTexture(texture, 1, 1, 2, 1, Solid(2, 1, 9, 8, 7, 6));
    const auto& pixels = overlay.FindTexture(texture)->Pixels;
    EXPECT_GT(overlay.FindTexture(texture)->Version, version);
    EXPECT_EQ(pixels[(1 * 4 + 1) * 4], 9); // row 1 (from the bottom), column 1
    EXPECT_EQ(pixels[(1 * 4 + 3) * 4], 0);
    EXPECT_EQ(pixels[(0 * 4 + 1) * 4], 0);

    // Columns 3 and 4 are asked for, but the last column is 3. The next call passes 8 bytes for a
    // region that needs 4, and the one after it names an unknown texture.
    EXPECT_THROW(overlay.UpdateTexture(texture, 3, 0, 2, 1, Solid(2, 1, 0, 0, 0, 0)), Engine::ArgumentError);
    EXPECT_THROW(overlay.UpdateTexture(texture, 0, 0, 1, 1, Solid(2, 1, 0, 0, 0, 0)), Engine::ArgumentError);
    EXPECT_THROW(overlay.UpdateTexture(99, 0, 0, 1, 1, Solid(1, 1, 0, 0, 0, 0)), Engine::ArgumentError);
    const auto beforeFilter = overlay.FindTexture(texture)->Version;
    overlay.SetTextureFilter(texture, Engine::OverlayTextureFilter::Point);
    EXPECT_EQ(overlay.FindTexture(texture)->Filter, Engine::OverlayTextureFilter::Point);
    EXPECT_GT(overlay.FindTexture(texture)->Version, beforeFilter); // the renderer re-applies it
    // Unlike an update, setting the filter of an unknown texture must not throw; an exception here
    // would fail the test.
    overlay.SetTextureFilter(1234, Engine::OverlayTextureFilter::Point);

    overlay.DestroyTexture(texture);
    EXPECT_EQ(overlay.FindTexture(texture), nullptr);
    EXPECT_EQ(overlay.TextureSize(texture), glm::ivec2(0, 0));
}

TEST(Overlay2D, TrianglesCopyOnlyTheVerticesTheirIndicesUse) {
    Overlay2D overlay;
    std::vector<Engine::OverlayVertex> vertices(10);
    for (int k = 0; k < 10; ++k) vertices[static_cast<std::size_t>(k)].Position = {static_cast<float>(k), 0.0f};
    vertices[7].Position = {7, 5};
    // Three of the ten vertices are used. They are copied and renumbered from 0, so a small draw
    // out of a big buffer stays small.
    const std::vector<std::uint32_t> indices{6, 7, 8};
    overlay.DrawTriangles(vertices, indices, OverlayWhiteTexture);
    ASSERT_EQ(overlay.Vertices().size(), 3u);
    EXPECT_EQ(overlay.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    // The area encloses the used vertices only: x from 6 to 8 is 2 wide, and y reaches 5 because
    // of vertex 7.
    EXPECT_EQ(overlay.Items()[0].Area, Rect(6, 0, 2, 5));

    EXPECT_THROW(overlay.DrawTriangles(vertices, std::vector<std::uint32_t>{0, 1}, OverlayWhiteTexture),
                 Engine::ArgumentError);
    // Index 10 is one past the last of ten vertices; the call before it fails because two indices
    // make no whole triangle.
    EXPECT_THROW(overlay.DrawTriangles(vertices, std::vector<std::uint32_t>{0, 1, 10}, OverlayWhiteTexture),
                 Engine::ArgumentError);
    overlay.Clear();
    EXPECT_TRUE(overlay.Items().empty());
    EXPECT_TRUE(overlay.Vertices().empty());
}

} // namespace
