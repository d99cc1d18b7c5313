// fuzz: records of the tracing device: the first input line is the record
// format, the rest the records, each cut by the layout that format gives.
#include <string>

#include "cad/digitizer/trace_port.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  const size_t eol = bytes.find('\n');
  const std::string_view format = bytes.substr(0, eol == std::string_view::npos ? bytes.size() : eol);
  const auto layout = tamsu::digitizer::BuildRecordLayout(format, 1000, 10);
  const std::array<std::string, 16> buttons{"0", "1", "2", "3", "4", "5", "6", "7",
                                            "8", "9", "A", "B", "C", "D", "E", "F"};
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 1);
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    const std::string_view record = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 2);
    rest.remove_prefix(record.size());
    float x = 0, y = 0;
    std::string key;
    try {
      tamsu::digitizer::CutTraceRecord(layout, record, buttons, 150, x, y, key);
    } catch (const vb::Error&) {
    }
  }
  return 0;
}
