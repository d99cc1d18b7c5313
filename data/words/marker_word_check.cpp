// data/words: the check of Vudo's word files (marker_word_check.h).
#include "marker_word_check.h"

#include <iconv.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "marker/words/word_tables.h"
#include "word_source.h"

namespace words_data {

namespace {

// Whether `bytes` is text of `codePage` throughout.
bool Decodes(const std::string& bytes, const char* codePage) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
  char* pin = in.data();
  char* pout = out.data();
  size_t nin = in.size(), nout = out.size();
  return iconv(cd, &pin, &nin, &pout, &nout) != static_cast<size_t>(-1) && nin == 0;
}

}  // namespace

std::vector<std::string> CheckMarkerWordFiles(const std::string& folder) {
  std::vector<std::string> faults;
  for (const marker::words::MarkerWordTable& table : marker::words::kMarkerWordTables) {
    std::set<int> records;
    for (const marker::words::MarkerWordLoad& load : table.loads)
      for (const marker::words::MarkerWordSpan& span : load.records)
        for (int r = span.first; r <= span.last; ++r) records.insert(r);
    for (const auto& [language, codePage] : {std::pair{'e', "WINDOWS-1252"}, std::pair{'c', "BIG5"}}) {
      const std::string name = std::string(1, language) + std::string(table.domain) + ".Mnu";
      std::ifstream in(folder + "/" + name, std::ios::binary);
      if (!in) {
        faults.push_back(name + ": cannot be read");
        continue;
      }
      std::ostringstream all;
      all << in.rdbuf();
      const std::string bytes = all.str();
      for (int r : records) {
        const std::string at = name + " record " + std::to_string(r) + ": ";
        const size_t start = static_cast<size_t>(r - 1) * kRecordLength;
        if (r < 1 || start + kRecordLength > bytes.size()) {
          faults.push_back(at + "missing");
          continue;
        }
        const std::string field = bytes.substr(start, kTextBytes + 1);
        const size_t end = field.find('\0');
        if (end == std::string::npos) faults.push_back(at + "longer than 63 bytes");
        else if (end == 0) faults.push_back(at + "empty");
        else if (!Decodes(field.substr(0, end), codePage)) faults.push_back(at + "not " + codePage + " text");
      }
    }
  }
  return faults;
}

}  // namespace words_data
