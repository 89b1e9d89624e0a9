#pragma once
// Helpers for the media tests: real WebM inputs (the committed Chromium
// MediaRecorder recording, and a live WebM made by ffmpeg at test time), and
// ffprobe as an outside judge of the rewritten files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kavio::media::testing {

struct PipeCloser {
  void operator()(FILE* pipe) const { ::pclose(pipe); }
};

// Runs a shell command and returns what it printed on standard output.
inline std::string commandOutput(const std::string& command) {
  std::unique_ptr<FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, count);
  return output;
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) result.push_back(line);
  }
  return result;
}

inline std::filesystem::path chromiumRecording() {
  return std::filesystem::path(KAVIO_MEDIA_FIXTURES) / "chromium-mediarecorder.webm";
}

// Writes a live WebM as ffmpeg makes it for streaming to `destination`:
// unknown sizes, no cues, no duration, VP8 and Opus, three seconds.
inline void makeFfmpegLiveRecording(const std::filesystem::path& destination) {
  const std::string command =
      "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=30 -f lavfi -i sine "
      "-t 3 -c:v libvpx -c:a libopus -live 1 -f webm " + quoted(destination);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Every packet of every stream with its timestamp, size, key flag and a hash
// of its bytes: equal lists mean the same frames with the same timestamps.
inline std::vector<std::string> packetList(const std::filesystem::path& file) {
  return lines(commandOutput("ffprobe -v error -show_data_hash md5 -show_entries "
                             "packet=stream_index,pts,duration,size,flags,data_hash -of csv=p=0 " + quoted(file)));
}

// Packets with the byte position of their data, for cutting a file short.
struct PositionedPacket {
  std::string line;  // as in packetList
  std::uint64_t end = 0;  // the byte after the packet's data
};

inline std::vector<PositionedPacket> positionedPackets(const std::filesystem::path& file) {
  std::vector<PositionedPacket> packets;
  const auto described = lines(commandOutput("ffprobe -v error -show_data_hash md5 -show_entries "
                                             "packet=stream_index,pts,duration,size,flags,data_hash,pos -of csv=p=0 " +
                                             quoted(file)));
  for (const std::string& line : described) {
    // pos comes after size in ffprobe's fixed field order: index,pts,duration,size,pos,flags,hash.
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (fields.size() != 7) continue;
    const std::uint64_t size = std::stoull(fields[3]);
    const std::uint64_t position = std::stoull(fields[4]);
    packets.push_back({fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[5] + "," +
                           fields[6],
                       position + size});
  }
  return packets;
}

// The container's duration in seconds, or "N/A".
inline std::string probedDuration(const std::filesystem::path& file) {
  const auto found = lines(commandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(file)));
  return found.empty() ? "" : found.front();
}

// When the last packet ends, in seconds, from the packets themselves.
inline double lastPacketEnd(const std::filesystem::path& file) {
  double end = 0;
  for (const std::string& line : lines(commandOutput("ffprobe -v error -show_entries packet=pts_time,duration_time "
                                                     "-of csv=p=0 " + quoted(file)))) {
    const auto comma = line.find(',');
    const double pts = std::stod(line.substr(0, comma));
    const std::string duration = line.substr(comma + 1);
    end = std::max(end, pts + (duration == "N/A" ? 0.0 : std::stod(duration)));
  }
  return end;
}

// "start_time,end_time,title" per chapter.
inline std::vector<std::string> probedChapters(const std::filesystem::path& file) {
  return lines(commandOutput("ffprobe -v error -show_chapters -show_entries chapter=start_time,end_time:chapter_tags=title "
                             "-of csv=p=0 " + quoted(file)));
}

}  // namespace kavio::media::testing
