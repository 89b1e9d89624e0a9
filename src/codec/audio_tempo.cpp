/*
 * Changes the tempo of interleaved float sound at 48 kHz through an FFmpeg filter graph. The graph
 * runs from an abuffer source through one or two atempo stages into an abuffersink limited to
 * floats. push stamps each block with a running sample count and feeds it in, and finish ends the
 * input. Both pull whatever output is ready into out. The graph, source and sink are built once in
 * open.
 */
#include "codec/audio_tempo.h"

#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "codec/av_handles.h"

namespace kavio::codec {
namespace {

constexpr int kSampleRate = 48000;
// One atempo stage changes the tempo by at most this factor down (FFmpeg 5.1
// accepts 0.5 to 100), so slower speeds chain two stages.
constexpr double kSlowestStage = 0.5;

// avfilter_graph_free takes the pointer's address, so the deleter passes its local copy.
struct GraphDeleter {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};

// Below 0.5 the speed is split into two equal stages whose product is the speed. 0.25 gives two
// stages of 0.5, and 0.3 two of about 0.5477. std::to_string writes six decimals, as in
// atempo=1.500000.
std::string tempoChain(double speed) {
  if (speed >= kSlowestStage) return "atempo=" + std::to_string(speed);
  const std::string half = std::to_string(std::sqrt(speed));
  return "atempo=" + half + ",atempo=" + half;
}

}  // namespace

struct AudioTempo::Graph {
  std::unique_ptr<AVFilterGraph, GraphDeleter> graph;
  AVFilterContext* source = nullptr;  // owned by graph
  AVFilterContext* sink = nullptr;    // owned by graph
  FrameHandle frame = makeFrame();
};

AudioTempo::AudioTempo(std::unique_ptr<Graph> graph, int channels) : graph_(std::move(graph)), channels_(channels) {}
AudioTempo::~AudioTempo() = default;

Result<std::unique_ptr<AudioTempo>> AudioTempo::open(double speed, int channels) {
  // The negated test also rejects NaN, which fails every comparison.
  if (!(speed >= 0.25 && speed <= 4)) return fail("The speed must lie between 0.25 and 4.");
  if (channels != 1 && channels != 2) return fail("Sound must have one or two channels.");
  auto graph = std::make_unique<Graph>();
  graph->graph.reset(avfilter_graph_alloc());
  if (!graph->graph) return fail("Could not allocate the sound filter.");
  const std::string layout = channels == 1 ? "mono" : "stereo";
  // Describes the stream exactly as push delivers it: packed float, 48 kHz, time base of one
  // sample, mono or stereo.
  const std::string sourceArgs = "time_base=1/" + std::to_string(kSampleRate) +
                                 ":sample_rate=" + std::to_string(kSampleRate) + ":sample_fmt=flt:channel_layout=" + layout;
  if (int code = avfilter_graph_create_filter(&graph->source, avfilter_get_by_name("abuffer"), "in", sourceArgs.c_str(),
                                              nullptr, graph->graph.get());
      code < 0) {
    return fail(avErrorText("Could not set up the sound filter's input", code));
  }
  if (int code = avfilter_graph_create_filter(&graph->sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                              graph->graph.get());
      code < 0) {
    return fail(avErrorText("Could not set up the sound filter's output", code));
  }
  const AVSampleFormat formats[] = {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_NONE};
  // Limits the sink to packed float, the format drain copies straight from frame.data[0].
  av_opt_set_int_list(graph->sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN);

  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  if (!outputs || !inputs) {
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    return fail("Could not allocate the sound filter.");
  }
  // outputs names the source's free output and inputs the sink's free input; parsing links the
  // atempo chain between those two labels.
  outputs->name = av_strdup("in");
  outputs->filter_ctx = graph->source;
  inputs->name = av_strdup("out");
  inputs->filter_ctx = graph->sink;
  const std::string chain = tempoChain(speed);
  int parsed = avfilter_graph_parse_ptr(graph->graph.get(), chain.c_str(), &inputs, &outputs, nullptr);
  avfilter_inout_free(&outputs);
  avfilter_inout_free(&inputs);
  if (parsed < 0) return fail(avErrorText("Could not set up the speed change", parsed));
  if (int code = avfilter_graph_config(graph->graph.get(), nullptr); code < 0) {
    return fail(avErrorText("Could not set up the speed change", code));
  }
  return std::unique_ptr<AudioTempo>(new AudioTempo(std::move(graph), channels));
}

Status AudioTempo::push(std::span<const float> interleaved, std::vector<float>& out) {
  // Counts whole samples per channel only; an empty block just collects output that is already
  // waiting.
  const int samples = static_cast<int>(interleaved.size() / channels_);
  if (samples == 0) return drain(out);
  AVFrame& frame = *graph_->frame;
  frame.format = AV_SAMPLE_FMT_FLT;
  frame.sample_rate = kSampleRate;
  frame.nb_samples = samples;
  av_channel_layout_default(&frame.ch_layout, channels_);
  if (int code = av_frame_get_buffer(&frame, 0); code < 0) return fail(avErrorText("Could not allocate sound", code));
  std::memcpy(frame.data[0], interleaved.data(), static_cast<std::size_t>(samples) * channels_ * sizeof(float));
  frame.pts = next_pts_;
  next_pts_ += samples;
  const int added = av_buffersrc_add_frame_flags(graph_->source, &frame, 0);
  // The reused frame is emptied so the next push can allocate its buffer again.
  av_frame_unref(&frame);
  if (added < 0) return fail(avErrorText("The speed change refused sound", added));
  return drain(out);
}

Status AudioTempo::finish(std::vector<float>& out) {
  // A null frame ends the input so atempo flushes what it still holds; AVERROR_EOF from an already
  // ended source is accepted.
  if (int code = av_buffersrc_add_frame_flags(graph_->source, nullptr, 0); code < 0 && code != AVERROR_EOF) {
    return fail(avErrorText("Could not end the speed change", code));
  }
  return drain(out);
}

// Copies each ready frame into out. EAGAIN means more input is needed and EOF that the graph was
// finished; both end the loop without error.
Status AudioTempo::drain(std::vector<float>& out) {
  AVFrame& frame = *graph_->frame;
  for (;;) {
    const int got = av_buffersink_get_frame(graph_->sink, &frame);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return done();
    if (got < 0) return fail(avErrorText("The speed change failed", got));
    const auto* samples = reinterpret_cast<const float*>(frame.data[0]);
    out.insert(out.end(), samples, samples + static_cast<std::size_t>(frame.nb_samples) * channels_);
    av_frame_unref(&frame);
  }
}

}  // namespace kavio::codec
