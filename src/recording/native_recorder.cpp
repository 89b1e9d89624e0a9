#include "recording/native_recorder.h"

#include <unistd.h>

#include <algorithm>

extern "C" {
#include <libavutil/base64.h>
}

namespace kavio::recording {
namespace {

constexpr char kUnknownRecording[] = "unknown recording";

const char* reasonText(EndReason reason) {
  switch (reason) {
    case EndReason::stopped: return "stopped";
    case EndReason::sourceClosed: return "sourceClosed";
    case EndReason::diskFull: return "diskFull";
    case EndReason::writeFailed: return "writeFailed";
    case EndReason::failed: return "failed";
  }
  return "failed";
}

Result<std::vector<std::uint8_t>> decodeBase64(const std::string& text) {
  std::vector<std::uint8_t> bytes(std::size_t(AV_BASE64_DECODE_SIZE(text.size())) + 1);
  const int length = av_base64_decode(bytes.data(), text.c_str(), int(bytes.size()));
  if (length < 0) return fail("the overlay picture is not valid base64");
  bytes.resize(std::size_t(length));
  return bytes;
}

}  // namespace

// VP8 in one thread: libvpx's VP8 threads wait for each other by spinning,
// which on a busy two-core machine burned five times the CPU per frame of a
// single thread (bench/recording: 219 against 42 ms on the painter screen).
codec::VideoEncoderSettings screenEncoderSettings() {
  codec::VideoEncoderSettings settings;
  settings.codec = codec::VideoCodec::vp8;
  settings.speed = 8;
  settings.threads = 1;
  return settings;
}

struct NativeRecorder::Session {
  std::string id;
  std::string owner;  // the page's window label
  std::unique_ptr<RecordingEngine> engine;
  bool ended = false;
  std::int64_t frames = -1;  // in the file once ended; -1 while unknown
  bool keepFile = true;  // for a retired session: its file is saved, or goes if it holds no frame
};

// Carries the worker's reports to the UI thread.
class NativeRecorder::Relay final : public RecordingEvents {
 public:
  Relay(std::shared_ptr<NativeRecorder*> owner, std::function<void(std::function<void()>)> dispatch, std::string id)
      : owner_(std::move(owner)), dispatch_(std::move(dispatch)), id_(std::move(id)) {}

  void prepared(const PreparedRecording& recording) override {
    post([recording](NativeRecorder& recorder, const std::string& id) { recorder.prepared(id, recording); });
  }
  void prepareFailed(const std::string& code, const std::string& message) override {
    post([event = Json{{"type", "failed"}, {"code", code}, {"message", message}}](NativeRecorder& recorder,
                                                                                    const std::string& id) {
      recorder.ended(id, event);
    });
  }
  void ended(const RecordingOutcome& outcome) override {
    Json event{{"type", "ended"},
               {"reason", reasonText(outcome.reason)},
               {"error", outcome.error},
               {"frames", outcome.frames},
               {"bytes", outcome.bytes},
               {"duration_ms", std::chrono::duration_cast<std::chrono::milliseconds>(outcome.duration).count()}};
    post([event = std::move(event)](NativeRecorder& recorder, const std::string& id) { recorder.ended(id, event); });
  }

 private:
  template <class Task>
  void post(Task task) {
    dispatch_([owner = owner_, id = id_, task = std::move(task)] {
      if (*owner) task(**owner, id);
    });
  }

  std::shared_ptr<NativeRecorder*> owner_;
  std::function<void(std::function<void()>)> dispatch_;
  std::string id_;
};

NativeRecorder::NativeRecorder(NativeRecorderServices services)
    : services_(std::move(services)), self_(std::make_shared<NativeRecorder*>(this)) {}

NativeRecorder::~NativeRecorder() {
  *self_ = nullptr;
  // Each engine stops and waits for its worker, which completes the file.
  // The current one's stays for the recovery at the next start.
  current_.reset();
  for (auto& session : retired_) settle(*session);
}

Result<Json> NativeRecorder::prepare(const NativeRecordingRequest& request) {
  // An earlier recording the page never finished (it reloaded meanwhile):
  // its file is left for the recovery.
  if (current_) retire(std::move(current_), true);
  // Its own owner, apart from the page's uploads: the store's handling of a
  // lost page must not finish a file this recorder's worker still writes.
  auto ticket = services_.uploads.begin(request.folder, request.name, request.chapters, kNativeOwner);
  if (!ticket) return std::move(ticket).takeError();
  auto writer = services_.uploads.directWriter(ticket->upload_id);
  if (!writer) {
    static_cast<void>(services_.uploads.discard(ticket->upload_id));
    return std::move(writer).takeError();
  }
  RecordingRequest engineRequest;
  engineRequest.source_id = request.source_id;
  engineRequest.max_width = request.max_width;
  engineRequest.max_height = request.max_height;
  engineRequest.frames_per_second = request.frames_per_second;
  engineRequest.video_bits_per_second = request.video_bits_per_second;
  engineRequest.audio_bits_per_second = request.audio_bits_per_second;
  engineRequest.microphone = request.microphone;
  engineRequest.system_audio = request.system_audio;
  engineRequest.encoder = screenEncoderSettings();
  auto relay = std::make_shared<Relay>(self_, services_.dispatch, ticket->upload_id);
  auto engine = RecordingEngine::start(std::move(engineRequest), std::move(*writer), services_.engine, relay);
  if (!engine) {
    dropUnrecorded(ticket->upload_id);
    return std::move(engine).takeError();
  }
  current_ = std::make_unique<Session>(Session{ticket->upload_id, request.owner, std::move(*engine)});
  return Json{{"recording_id", ticket->upload_id}};
}

Result<NativeRecorder::Session*> NativeRecorder::running(const std::string& recordingId) {
  if (!current_ || current_->id != recordingId) return fail(kUnknownRecording);
  return current_.get();
}

Status NativeRecorder::begin(const std::string& recordingId, double startDelayMs) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  if ((*session)->ended) return fail("the recording has already ended");
  (*session)->engine->begin(std::chrono::microseconds(std::int64_t(startDelayMs * 1000)));
  return done();
}

Status NativeRecorder::pause(const std::string& recordingId) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  if (!(*session)->ended) (*session)->engine->pause();
  return done();
}

Status NativeRecorder::resume(const std::string& recordingId) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  if (!(*session)->ended) (*session)->engine->resume();
  return done();
}

Status NativeRecorder::stop(const std::string& recordingId) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  if (!(*session)->ended) (*session)->engine->stop();
  return done();
}

Status NativeRecorder::setOverlay(const std::string& recordingId, const NativeOverlay& overlay) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  auto image = decodeBase64(overlay.image);
  if (!image) return std::move(image).takeError();
  if ((*session)->ended) return done();
  (*session)->engine->setOverlay(overlay.layer == "camera" ? OverlayLayer::camera : OverlayLayer::bubble,
                                 {std::move(*image), overlay.x, overlay.y, overlay.width, overlay.height,
                                  overlay.opacity});
  return done();
}

Result<store::FinishedRecording> NativeRecorder::finish(const std::string& recordingId, const std::string& folder,
                                                const store::RecordingMetadata& meta) {
  auto session = running(recordingId);
  if (!session) return std::move(session).takeError();
  if (!(*session)->ended) return fail("the recording is still being written");
  auto saved = services_.uploads.finish(recordingId, folder, meta);
  // A failed save keeps the file and the session, so the page may try again.
  if (saved) current_.reset();
  return saved;
}

Status NativeRecorder::abort(const std::string& recordingId) {
  // Aborting what has already gone (a start that failed) is done already.
  if (!current_ || current_->id != recordingId) return done();
  retire(std::move(current_), false);
  return done();
}

void NativeRecorder::pageGone(const std::string& label) {
  if (current_ && current_->owner == label) retire(std::move(current_), true);
}

void NativeRecorder::dropUnrecorded(const std::string& recordingId) {
  // Only the file's header was written: emptied, the store removes it.
  if (auto writer = services_.uploads.directWriter(recordingId)) {
    static_cast<void>(::ftruncate(writer->get(), 0));
  }
  static_cast<void>(services_.uploads.discard(recordingId));
}

void NativeRecorder::retire(std::unique_ptr<Session> session, bool keepFile) {
  session->keepFile = keepFile;
  if (session->ended) {
    settle(*session);
    return;
  }
  session->engine->stop();
  retired_.push_back(std::move(session));
}

// The recording's worker is done: its file is complete.
void NativeRecorder::settle(Session& session) {
  session.engine.reset();
  if (!session.keepFile && session.frames == 0) {
    dropUnrecorded(session.id);
    return;
  }
  // Frames are never thrown away: saved at once with the name and chapters
  // the page last gave.
  static_cast<void>(services_.uploads.takeDirectlyWritten(session.id));
  static_cast<void>(services_.uploads.discard(session.id));
}

void NativeRecorder::prepared(const std::string& recordingId, const PreparedRecording& recording) {
  if (!current_ || current_->id != recordingId) return;
  services_.publish(Json{{"recording_id", recordingId},
                      {"type", "ready"},
                      {"width", recording.size.width},
                      {"height", recording.size.height},
                      {"has_audio", recording.has_audio},
                      {"notices", recording.notices}});
}

void NativeRecorder::ended(const std::string& recordingId, const Json& event) {
  auto retired = std::find_if(retired_.begin(), retired_.end(), [&](const auto& s) { return s->id == recordingId; });
  if (retired != retired_.end()) {
    (*retired)->frames = event.value("frames", std::int64_t(-1));
    if (event["type"] == "failed") (*retired)->frames = 0;
    settle(**retired);
    retired_.erase(retired);
    return;
  }
  if (!current_ || current_->id != recordingId) return;
  current_->ended = true;
  current_->frames = event.value("frames", std::int64_t(-1));
  current_->engine.reset();
  if (event["type"] == "failed") {
    // Nothing was recorded: the pending file goes.
    dropUnrecorded(recordingId);
    current_.reset();
  } else {
    static_cast<void>(services_.uploads.takeDirectlyWritten(recordingId));
  }
  Json payload = event;
  payload["recording_id"] = recordingId;
  services_.publish(payload);
}

}  // namespace kavio::recording
