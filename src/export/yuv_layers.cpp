/*
 * Pixel work on 4:2:0 YUV frames for the compositor. It allocates and fills frames, and blends a
 * placed picture through a colour look at one weight or at weights from a coverage mask. It also
 * shades toward a colour, blurs with three box passes, and rotates a picture into a new frame with
 * an edge coverage mask. Weights run from 0 to 256, where 256 is opaque, and mix does every blend.
 * turnPicture yields a frame, a coverage mask and an even top-left corner, the parts composite
 * uses for per-pixel weight.
 */
#include "export/yuv_layers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace kavio::exporter {
namespace {

// At 256 the shift in mix returns b exactly, so full weight copies the new value.
constexpr int kOpaque = 256;
constexpr std::uint8_t kNeutralChroma = 128;

// a + (b - a) * weight / 256, rounded.
inline std::uint8_t mix(int a, int b, int weight) { return static_cast<std::uint8_t>(a + (((b - a) * weight + 128) >> 8)); }

// Box sizes whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma) {
  // The ideal width is rounded down to an odd lower width, with upper two wider. m counts the
  // passes that use the lower width so the three variances add up to about sigma squared. Sigma 2
  // gives ideal 4.12, lower 3, upper 5, m 1.5 rounded to 2, so radii 1, 1, 2.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
  const int lowerCount = static_cast<int>(std::lround(m));
  std::array<int, 3> radii{};
  for (int pass = 0; pass < 3; ++pass) radii[pass] = ((pass < lowerCount ? lower : upper) - 1) / 2;
  return radii;
}

// One box pass along rows (step 1) or columns (step stride), edges repeated.
void boxPass(const std::uint8_t* in, std::uint8_t* out, int length, int count, int lineStep, int pixelStep, int radius) {
  // Radius 0 still copies, so the row pass into scratch and the column pass back into data leave
  // the result in data.
  if (radius <= 0) {
    for (int line = 0; line < count; ++line)
      for (int at = 0; at < length; ++at) out[line * lineStep + at * pixelStep] = in[line * lineStep + at * pixelStep];
    return;
  }
  const int window = 2 * radius + 1;
  const int half = window / 2;
  for (int line = 0; line < count; ++line) {
    const std::uint8_t* source = in + line * lineStep;
    std::uint8_t* target = out + line * lineStep;
    auto sample = [&](int at) { return int(source[std::clamp(at, 0, length - 1) * pixelStep]); };
    int sum = 0;
    // The first window repeats the edge sample for positions before 0; adding half before dividing
    // rounds to nearest.
    for (int at = -radius; at <= radius; ++at) sum += sample(at);
    for (int at = 0; at < length; ++at) {
      target[at * pixelStep] = static_cast<std::uint8_t>((sum + half) / window);
      // The window slides one step by adding the sample that enters on the right and dropping the
      // one that leaves on the left.
      sum += sample(at + radius + 1) - sample(at - radius);
    }
  }
}

void blurPlane(std::uint8_t* data, int stride, int width, int height, double sigma) {
  // A sigma under 0.25 or an empty plane leaves the plane untouched.
  if (sigma < 0.25 || width < 1 || height < 1) return;
  // Scratch uses the plane's stride, so both passes can address it with the same steps.
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(stride) * height);
  for (int radius : boxRadii(sigma)) {
    // Each radius runs rows into scratch, then columns back into data; three rounds approximate
    // the Gaussian.
    boxPass(data, scratch.data(), width, height, stride, 1, radius);
    boxPass(scratch.data(), data, height, width, 1, stride, radius);
  }
}

// Bilinear sample of a plane at (u, v) in pixel coordinates (centres at
// whole numbers), edges repeated.
inline int sampleBilinear(const std::uint8_t* data, int stride, int width, int height, double u, double v) {
  u = std::clamp(u, 0.0, width - 1.0);
  v = std::clamp(v, 0.0, height - 1.0);
  // x stops at width - 2 so x1 is always the next column; at u = width - 1, fx is 1 and the last
  // column is returned exactly. A one-column plane uses column 0 twice.
  const int x = std::min(static_cast<int>(u), width - 2 < 0 ? 0 : width - 2);
  const int y = std::min(static_cast<int>(v), height - 2 < 0 ? 0 : height - 2);
  const int x1 = std::min(x + 1, width - 1), y1 = std::min(y + 1, height - 1);
  const double fx = u - x, fy = v - y;
  const double top = data[y * stride + x] * (1 - fx) + data[y * stride + x1] * fx;
  const double bottom = data[y1 * stride + x] * (1 - fx) + data[y1 * stride + x1] * fx;
  return static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
}

// The chroma under each of `count` luma pixels from column `from` of a
// picture's row: each chroma sample serves two columns. A luma column inside
// the picture always has its chroma column, odd widths included.
void spreadChroma(const std::uint8_t* chroma, int from, int count, std::uint8_t* out) {
  // An odd start shares its chroma sample with the column before it. With from 3 and count 4 the
  // output is c1, c2, c2, c3.
  const std::uint8_t* sample = chroma + (from >> 1);
  int i = 0;
  if (from & 1) out[i++] = *sample++;
  for (; i + 1 < count; i += 2, ++sample) out[i] = out[i + 1] = *sample;
  if (i < count) out[i] = *sample;
}

}  // namespace

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  // The result may be empty, with x1 <= x0 or y1 <= y0; callers test empty() before using it.
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Result<FrameHandle> makeYuvFrame(int width, int height) {
  FrameHandle frame = codec::makeFrame();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = width;
  frame->height = height;
  frame->colorspace = AVCOL_SPC_BT709;
  frame->color_range = AVCOL_RANGE_MPEG;
  // Alignment 0 lets FFmpeg choose, so linesize can exceed the width; every access here steps rows
  // by linesize.
  if (int code = av_frame_get_buffer(frame.get(), 0); code < 0) {
    return fail(codec::avErrorText("Could not allocate a video frame", code));
  }
  return frame;
}

void fillFrame(AVFrame& frame, YuvCode colour) {
  const std::uint8_t values[3] = {colour.y, colour.u, colour.v};
  for (int index = 0; index < 3; ++index) {
    // Chroma planes round odd sizes up: a width of 5 has 3 chroma columns.
    const int width = index == 0 ? frame.width : (frame.width + 1) / 2;
    const int height = index == 0 ? frame.height : (frame.height + 1) / 2;
    for (int row = 0; row < height; ++row) std::memset(frame.data[index] + row * frame.linesize[index], values[index], width);
  }
}

void composite(const PlacedPicture& picture, const ColourLook& look, int opacity, const PixelRect& clip,
               AVFrame& target) {
  const AVFrame& source = *picture.frame;
  // Only pixels inside the clip, the target and the placed picture are drawn.
  const PixelRect area = intersect(intersect(clip, {0, 0, target.width, target.height}),
                                   {picture.left, picture.top, picture.left + source.width, picture.top + source.height});
  if (area.empty() || opacity <= 0) return;
  // Full opacity without a coverage mask copies finished codes straight in, with no per-pixel mix.
  const bool plain = opacity >= kOpaque && !picture.coverage;
  const int chromaWidth = (source.width + 1) / 2, chromaHeight = (source.height + 1) / 2;
  auto chromaColumn = [&](int x) { return std::clamp((x - picture.left) >> 1, 0, chromaWidth - 1); };
  auto chromaRow = [&](int y) { return std::clamp((y - picture.top) >> 1, 0, chromaHeight - 1); };
  auto weightAt = [&](int x, int y) {
    if (!picture.coverage) return opacity;
    const int covered = picture.coverage[(y - picture.top) * picture.coverage_stride + (x - picture.left)];
    // Coverage 0-255 scales the opacity: opacity 256 with coverage 128 gives 128.
    return (opacity * covered + 127) / 255;
  };
  // Lays a row of finished codes onto the target, blending unless opaque.
  auto lay = [&](const std::uint8_t* codes, std::uint8_t* out, int count, int firstX, int y) {
    if (plain) {
      std::memcpy(out, codes, static_cast<std::size_t>(count));
      return;
    }
    for (int i = 0; i < count; ++i) out[i] = mix(out[i], codes[i], weightAt(firstX + i, y));
  };

  const int from = area.x0 - picture.left, count = area.x1 - area.x0;
  std::vector<std::uint8_t> rowU(count), rowV(count), looked(count);
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* in = source.data[0] + (y - picture.top) * source.linesize[0] + from;
    std::uint8_t* out = target.data[0] + y * target.linesize[0] + area.x0;
    // An identity look needs no chroma for luma, so the source row is laid down unchanged.
    if (look.identity()) {
      lay(in, out, count, area.x0, y);
      continue;
    }
    const std::uint8_t* inU = source.data[1] + chromaRow(y) * source.linesize[1];
    const std::uint8_t* inV = source.data[2] + chromaRow(y) * source.linesize[2];
    // Each luma pixel gets its own U and V, so lumaRow sees full colour at every pixel.
    spreadChroma(inU, from, count, rowU.data());
    spreadChroma(inV, from, count, rowV.data());
    look.lumaRow(in, rowU.data(), rowV.data(), count, looked.data());
    lay(looked.data(), out, count, area.x0, y);
  }

  // Chroma: every output block the area touches takes the picture's block under it.
  const PixelRect blocks{area.x0 >> 1, area.y0 >> 1, (area.x1 + 1) >> 1, (area.y1 + 1) >> 1};
  // Every output chroma block the area touches is rewritten: area columns 3 to 7 (x1 8) give
  // blocks 1 to 3.
  const int blockCount = blocks.x1 - blocks.x0;
  std::vector<std::uint8_t> averageY(blockCount), blockU(blockCount), blockV(blockCount), lookedU(blockCount),
      lookedV(blockCount);
  // A look without colour leaves every block neutral: nothing to read.
  if (look.grey()) {
    // A grey look's chroma is neutral everywhere, so it is filled once here and the loop reads no
    // source blocks.
    std::fill(lookedU.begin(), lookedU.end(), kNeutralChroma);
    std::fill(lookedV.begin(), lookedV.end(), kNeutralChroma);
  }
  // The picture's blocks under output block row `by`, with their average luma.
  auto readBlocks = [&](int by) {
    // A block row reads the source's chroma row under its top luma row, clamped to the picture.
    const int row = chromaRow(2 * by);
    const std::uint8_t* inU = source.data[1] + row * source.linesize[1];
    const std::uint8_t* inV = source.data[2] + row * source.linesize[2];
    const std::uint8_t* top = source.data[0] + std::min(2 * row, source.height - 1) * source.linesize[0];
    const std::uint8_t* bottom = source.data[0] + std::min(2 * row + 1, source.height - 1) * source.linesize[0];
    for (int i = 0; i < blockCount; ++i) {
      const int column = chromaColumn(2 * (blocks.x0 + i));
      const int left = std::min(2 * column, source.width - 1), right = std::min(2 * column + 1, source.width - 1);
      // The look's chroma step gets the block's rounded average luma; odd edges reuse the last row
      // or column.
      averageY[i] = static_cast<std::uint8_t>((top[left] + top[right] + bottom[left] + bottom[right] + 2) / 4);
      blockU[i] = inU[column];
      blockV[i] = inV[column];
    }
  };
  for (int by = blocks.y0; by < blocks.y1; ++by) {
    const std::uint8_t* codesU = lookedU.data();
    const std::uint8_t* codesV = lookedV.data();
    if (!look.grey()) {
      readBlocks(by);
      if (look.identity()) {
        codesU = blockU.data();
        codesV = blockV.data();
      } else {
        look.chromaRow(averageY.data(), blockU.data(), blockV.data(), blockCount, lookedU.data(), lookedV.data());
      }
    }
    // A block's weight comes from its top-left luma pixel, pulled into the area so a partly
    // covered block reads a drawn pixel's weight.
    const int lumaY = std::clamp(2 * by, area.y0, area.y1 - 1);
    std::uint8_t* outU = target.data[1] + by * target.linesize[1] + blocks.x0;
    std::uint8_t* outV = target.data[2] + by * target.linesize[2] + blocks.x0;
    if (plain) {
      std::memcpy(outU, codesU, static_cast<std::size_t>(blockCount));
      std::memcpy(outV, codesV, static_cast<std::size_t>(blockCount));
      continue;
    }
    for (int i = 0; i < blockCount; ++i) {
      const int weight = weightAt(std::clamp(2 * (blocks.x0 + i), area.x0, area.x1 - 1), lumaY);
      outU[i] = mix(outU[i], codesU[i], weight);
      outV[i] = mix(outV[i], codesV[i], weight);
    }
  }
}

void shade(AVFrame& frame, YuvCode colour, double alpha) {
  // Alpha 0-1 becomes a 0-256 weight: 0.5 gives 128.
  const int weight = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * kOpaque));
  const std::uint8_t values[3] = {colour.y, colour.u, colour.v};
  for (int index = 0; index < 3; ++index) {
    // One table per plane computes 256 mixes, and then every pixel is a lookup.
    std::array<std::uint8_t, 256> table{};
    for (int code = 0; code < 256; ++code) table[code] = mix(code, values[index], weight);
    const int width = index == 0 ? frame.width : (frame.width + 1) / 2;
    const int height = index == 0 ? frame.height : (frame.height + 1) / 2;
    for (int row = 0; row < height; ++row) {
      std::uint8_t* line = frame.data[index] + row * frame.linesize[index];
      for (int x = 0; x < width; ++x) line[x] = table[line[x]];
    }
  }
}

void blur(AVFrame& frame, double sigma) {
  blurPlane(frame.data[0], frame.linesize[0], frame.width, frame.height, sigma);
  for (int index = 1; index < 3; ++index) {
    // Chroma planes have half the resolution, so half the sigma blurs them by the same visible
    // amount.
    blurPlane(frame.data[index], frame.linesize[index], (frame.width + 1) / 2, (frame.height + 1) / 2, sigma / 2);
  }
}

Result<TurnedPicture> turnPicture(const AVFrame& source, double degrees, double centerX, double centerY,
                                  const PixelRect& clip) {
  const double radians = degrees * M_PI / 180;
  const double cosine = std::cos(radians), sine = std::sin(radians);
  const double halfWidth = source.width / 2.0, halfHeight = source.height / 2.0;
  // Half-extents of the rotated rectangle's bounding box: at 90 degrees width and height swap; at
  // 0 they are the halves themselves.
  const double extentX = std::abs(halfWidth * cosine) + std::abs(halfHeight * sine);
  const double extentY = std::abs(halfWidth * sine) + std::abs(halfHeight * cosine);
  // Even corners keep the picture's chroma blocks on the output's.
  PixelRect box = intersect(clip, {static_cast<int>(std::floor(centerX - extentX)) - 1,
                                   static_cast<int>(std::floor(centerY - extentY)) - 1,
                                   static_cast<int>(std::ceil(centerX + extentX)) + 1,
                                   static_cast<int>(std::ceil(centerY + extentY)) + 1});
  TurnedPicture turned;
  // A box outside the clip returns a TurnedPicture with no frame.
  if (box.empty()) return turned;
  // The box grows outward to even edges: x0 5 becomes 4 and x1 9 becomes 10, so the width stays
  // even too.
  box.x0 &= ~1;
  box.y0 &= ~1;
  box.x1 += box.x1 & 1;
  box.y1 += box.y1 & 1;
  const int width = box.x1 - box.x0, height = box.y1 - box.y0;
  auto frame = makeYuvFrame(width, height);
  if (!frame) return std::move(frame).takeError();
  turned.frame = std::move(*frame);
  turned.coverage.assign(static_cast<std::size_t>(width) * height, 0);
  turned.left = box.x0;
  turned.top = box.y0;

  // Output point to the source's own axes (origin at its centre).
  auto toSource = [&](double x, double y, double& sx, double& sy) {
    const double dx = x - centerX, dy = y - centerY;
    // The inverse rotation takes each output point back onto the source's own axes.
    sx = cosine * dx + sine * dy;
    sy = -sine * dx + cosine * dy;
  };
  const int chromaWidth = (source.width + 1) / 2, chromaHeight = (source.height + 1) / 2;
  AVFrame& out = *turned.frame;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      double sx = 0, sy = 0;
      toSource(box.x0 + column + 0.5, box.y0 + row + 0.5, sx, sy);
      // inside is the distance to the nearest source edge. Adding 0.5 spreads coverage over one
      // pixel: a centre exactly on the edge gets 0.5.
      const double inside = std::min(halfWidth - std::abs(sx), halfHeight - std::abs(sy));
      const double covered = std::clamp(inside + 0.5, 0.0, 1.0);
      turned.coverage[row * width + column] = static_cast<std::uint8_t>(std::lround(covered * 255));
      out.data[0][row * out.linesize[0] + column] = static_cast<std::uint8_t>(
          covered > 0 ? sampleBilinear(source.data[0], source.linesize[0], source.width, source.height,
                                       sx + halfWidth - 0.5, sy + halfHeight - 0.5)
                      : 16);
    }
  }
  for (int row = 0; row < height / 2; ++row) {
    for (int column = 0; column < width / 2; ++column) {
      double sx = 0, sy = 0;
      // Each chroma sample is taken at its 2x2 block's centre, and source chroma coordinates are
      // half the luma ones.
      toSource(box.x0 + 2 * column + 1, box.y0 + 2 * row + 1, sx, sy);
      const double u = (sx + halfWidth) / 2 - 0.5, v = (sy + halfHeight) / 2 - 0.5;
      out.data[1][row * out.linesize[1] + column] =
          static_cast<std::uint8_t>(sampleBilinear(source.data[1], source.linesize[1], chromaWidth, chromaHeight, u, v));
      out.data[2][row * out.linesize[2] + column] =
          static_cast<std::uint8_t>(sampleBilinear(source.data[2], source.linesize[2], chromaWidth, chromaHeight, u, v));
    }
  }
  return turned;
}

}  // namespace kavio::exporter
