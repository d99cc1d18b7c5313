// common: the shared lists and parsers of the settings windows (setup_lists.h).
#include "common/setup_lists.h"

#include <string>
#include <string_view>

#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace vb {

namespace {

// The button codes of the five methods, buttons 0 to 15.
constexpr std::array<std::array<std::string_view, 16>, 5> kMethodCodes{{
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?", "@"},
    {"14", "01", "02", "03", "05", "06", "07", "09", "10", "11", "13", "15", "04", "08", "12", "16"},
    {"S", " ", "(", "@", "#", "&", "/", ":", "=", "E", "-", "!", "%", ">", "H", "T"},
}};
constexpr std::array<std::string_view, 4> kFourButtonMethod1 = {"1", "2", "4", "8"};

}  // namespace

int32_t SetupDrawingCountIndex(int32_t count) {
  for (int32_t k = 0; k < 7; ++k)
    if (count == kSetupDrawingCounts[k]) return k;
  return 7;
}

int32_t SetupDrawingScaleIndex(float scale, int32_t belowAll) {
  for (int32_t k = 0; k < 8; ++k)
    if (scale >= kSetupDrawingScales[k]) return k;
  return belowAll;
}

bool SetupButtonCode(bool fourButtons, int16_t method, int16_t button, std::string& code) {
  if (method < 0 || method > 4 || button < 0 || button > 15) return false;
  if (fourButtons) {
    if (button > 3 || method > 1) return false;
    code = std::string(method == 0 ? kMethodCodes[0][static_cast<size_t>(button)] : kFourButtonMethod1[static_cast<size_t>(button)]);
    return true;
  }
  code = std::string(kMethodCodes[static_cast<size_t>(method)][static_cast<size_t>(button)]);
  return true;
}

bool ParseSetupResolution(std::string_view text, int16_t& resolution) {
  const size_t at = text.find("lpi");
  if (at == std::string_view::npos) return false;
  std::string_view number = text.substr(0, at);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const int32_t n = std::stoi(std::string(number));
  if (n < 1 || n > 32767) return false;
  resolution = static_cast<int16_t>(n);
  return true;
}

bool ValidNetworkName(std::string_view name) {
  if (name.empty()) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool ParseNetworkPath(std::string_view path, std::string& address, std::string& device) {
  if (path.size() < 2 || path.substr(0, 2) != "\\\\") return false;
  const std::string_view rest = path.substr(2);
  const size_t slash = rest.find('\\');
  // The address takes at least one character and the device name follows it.
  if (slash == std::string_view::npos || slash < 1 || slash + 1 >= rest.size()) return false;
  const std::string_view a = rest.substr(0, slash), d = rest.substr(slash + 1);
  if (!ValidNetworkName(a) || !ValidNetworkName(d)) return false;
  address = std::string(a);
  device = std::string(d);
  return true;
}

bool WriteNetworkCopyBatchFile(const std::string& networkPath, const std::string& folder, std::string* error) {
  std::string address, device;
  if (!ParseNetworkPath(networkPath, address, device)) {
    if (error) *error = "no network path \\\\address\\device: \"" + networkPath + "\"";
    return false;
  }
  const std::string target = networkPath.find(' ') != std::string::npos ? "\"" + networkPath + "\"" : networkPath;
  const std::string file = folder + std::string(kNetworkBatchFile);
  try {
    TextWriter w(file, TextWriter::Mode::Replace);
    w.Print("@ECHO OFF");
    w.Print("COPY Current.Plt " + target);
    w.Print("EXIT");
    w.Close();
  } catch (const Error& e) {
    if (error) *error = file + ": " + e.description;
    return false;
  }
  return true;
}

}  // namespace vb
