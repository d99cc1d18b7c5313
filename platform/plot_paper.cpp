// platform/plot_paper: the paper query of a serial plotter (plot_paper.h).
#include "platform/plot_paper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_value.h"
#include "platform/serial.h"

namespace platform::plot {

namespace {

bool IsNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  return digits > 0 && i == s.size();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParsePaperReply(std::string_view reply, float out[4]) {
  const bool commas = reply.find(',') != std::string_view::npos;
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i <= reply.size()) {
    size_t k = commas ? reply.find(',', i) : reply.find_first_of(" \t", i);
    if (k == std::string_view::npos) k = reply.size();
    const std::string_view f = Trim(reply.substr(i, k - i));
    if (!commas && f.empty() && k < reply.size()) {
      i = k + 1;
      continue;  // runs of blanks separate once
    }
    fields.push_back(f);
    i = k + 1;
  }
  if (fields.size() != 4) return false;
  // A number past what a Double or a Single holds is no reply of a plotter:
  // refused whole, the paper kept.
  float got[4];
  for (size_t k = 0; k < 4; ++k) {
    if (!IsNumber(fields[k])) return false;
    double v = 0;
    try {
      v = vb::Val(fields[k]);
    } catch (const vb::Error&) {
      return false;
    }
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    got[k] = static_cast<float>(v);
  }
  std::copy(got, got + 4, out);
  return true;
}

bool QueryPaperCorners(int32_t port, std::string_view settings, int16_t type, const std::function<void()>& events,
                       float out[4], std::string* error) {
  if (type == 0 || type == 6 || type == 7) {
    *error = "this plotter cannot be asked for its paper";
    return false;
  }
  SerialPort com;
  if (!com.Open(port, settings)) {
    *error = com.LastError();
    return false;
  }
  std::vector<std::string> words;
  switch (type) {
    case 1: case 3: words = {"IN;", "OP;"}; break;
    case 4: words = {std::string(1, char{27}) + "%-1BBPIN", "IN;", "OH;"}; break;
    case 5: words = {"OH;"}; break;
    default: words = {"IN;", "OH;"}; break;
  }
  for (const std::string& w : words) {
    if (com.Output(w, 1000) != static_cast<int32_t>(w.size())) {
      com.Close();
      *error = "the plotter does not take the query";
      return false;
    }
  }
  // The reply: until a line end, at most kPaperReplyLimit bytes, at most
  // kPaperReplyWaitMs.
  std::string reply;
  const auto start = std::chrono::steady_clock::now();
  bool ended = false;
  while (!ended) {
    char buf[64];
    const int32_t room = kPaperReplyLimit - static_cast<int32_t>(reply.size());
    const int32_t n = com.Read(buf, std::min<int32_t>(room, sizeof buf));
    if (n > 0) reply.append(buf, static_cast<size_t>(n));
    if (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) ended = true;
    if (ended || n < 0 || static_cast<int32_t>(reply.size()) >= kPaperReplyLimit) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kPaperReplyWaitMs)) break;
    if (events) events();
    if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  com.Close();
  if (ended) {
    reply.pop_back();
    if (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
  }
  if (!ended || !ParsePaperReply(reply, out)) {
    *error = "the plotter gave no paper size";
    return false;
  }
  return true;
}

}  // namespace platform::plot
