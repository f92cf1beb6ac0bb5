/*
 * Reads JSON text into a table in one forward pass, and writes strings back as JSON literals.
 * Reading descends from value into object, array, string or number; all of them move one shared
 * cursor, and a false return unwinds the whole descent with the reason left in fail_.
 * parseJsonText turns that reason into its answer: text that breaks the grammar gives nothing,
 * while a number that cannot be converted sends the whole text to engine::decodeJson. Reader and
 * writer share the table of short escapes.
 */
#include "services/json_text.hpp"

#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorpi {

using engine::Table;

namespace {

// The one-letter escapes, shared by the reader and the writer so both agree.
// The writer never produces "\/": a slash is written as itself.
struct ShortEscape {
  // The letter is what follows the backslash in the text, the character is the byte it stands for:
  // 'n' pairs with a line feed.
  char letter;
  char character;
};
constexpr ShortEscape kShortEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                                         {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};

const ShortEscape* escapeForLetter(char letter) {
  for (const ShortEscape& e : kShortEscapes)
    if (e.letter == letter) return &e;
  return nullptr;
}

const ShortEscape* escapeForCharacter(char character) {
  for (const ShortEscape& e : kShortEscapes)
    if (e.character == character && e.letter != '/') return &e;
  return nullptr;
}

// Invalid means the text breaks the grammar or the nesting limit. Unsure means a number was well
// formed but its conversion failed, so this reader cannot give the answer itself.
enum class Fail { None, Invalid, Unsure };

// Holds pointers into the caller's text and owns none of it, so the text must outlive the reader.
// The cursor is not rewound, so one reader serves one run.
class Reader {
 public:
  explicit Reader(std::string_view t) : p_(t.data()), end_(t.data() + t.size()) {}

  Fail run(Table& out) {
    // A leading byte order mark is skipped, as the general decoder does.
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    skipBlanks();
    // Exactly one value is accepted: empty text fails inside value, and anything but blanks after
    // the value fails below. After a failure `out` may hold a half-built table and must not be
    // used.
    if (!value(out, 0)) return fail_ == Fail::None ? Fail::Invalid : fail_;
    skipBlanks();
    return p_ == end_ ? Fail::None : Fail::Invalid;
  }

 private:
  bool invalid() {
    fail_ = Fail::Invalid;
    return false;
  }
  bool unsure() {
    fail_ = Fail::Unsure;
    return false;
  }

  void skipBlanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return invalid();
    p_ += word.size();
    return true;
  }

  // Expects the cursor on the value's first byte, blanks already skipped. `depth` is the number of
  // containers around the value: the outermost container is passed 1, and plain values add
  // nothing. Any byte that opens no other kind goes to number, which rejects it unless it is a
  // digit or a minus sign.
  bool value(Table& out, int depth) {
    if (p_ == end_) return invalid();
    switch (*p_) {
      case '{': return object(out, depth + 1);
      case '[': return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = Table(std::move(s));
        return true;
      }
      // The result is stored before the word is checked; for text such as "tru" the false return
      // makes the callers give up on it.
      case 't': out = true; return literal("true");
      case 'f': out = false; return literal("false");
      case 'n': out = nullptr; return literal("null");
      default: return number(out);
    }
  }

  bool object(Table& out, int depth) {
    // Checked before going any deeper, which bounds the recursion on the call stack. A container
    // at exactly kMaxJsonDepth is still read.
    if (depth > engine::kMaxJsonDepth) return invalid();
    ++p_;  // '{'
    // Members are collected in a plain vector so that appending one costs no key search; repeated
    // keys are settled once, at the closing brace.
    std::vector<std::pair<std::string, Table>> members;
    skipBlanks();
    // The empty object is recognised only here, before the loop. After a comma the loop insists on
    // a quote, so {"a":1,} is rejected.
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      out = Table::object();
      return true;
    }
    for (;;) {
      skipBlanks();
      if (p_ == end_ || *p_ != '"') return invalid();
      std::string key;
      if (!string(key)) return false;
      skipBlanks();
      if (p_ == end_ || *p_ != ':') return invalid();
      ++p_;
      skipBlanks();
      Table v;
      if (!value(v, depth)) return false;
      members.emplace_back(std::move(key), std::move(v));
      skipBlanks();
      if (p_ == end_) return invalid();
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return invalid();
      ++p_;
      break;
    }
    // Has to come before the members go into the table, because the append below does not look for
    // equal keys.
    dropRepeatedKeys(members);
    out = Table::object();
    // The ordered object is a vector of pairs underneath. Appending through that base avoids the
    // linear key search of its own insertion, which would make large objects quadratic.
    auto& container = static_cast<Table::object_t::Container&>(*out.get_ptr<Table::object_t*>());
    container.reserve(members.size());
    for (auto& m : members) container.emplace_back(std::move(m.first), std::move(m.second));
    return true;
  }

  // The last value of a repeated key takes the place of its first.
  static void dropRepeatedKeys(std::vector<std::pair<std::string, Table>>& members) {
    // The first pass merely detects a repeat, so the usual object is left as it is. With
    // {"a":1,"b":2,"a":3} the second pass keeps a and b in slots 0 and 1, then the third member
    // overwrites slot 0, giving a=3, b=2.
    if (members.size() < 2) return;
    // These views point at the keys inside `members`; they are used up before the second pass
    // moves those keys away.
    std::unordered_map<std::string_view, size_t> first;
    first.reserve(members.size());
    bool repeated = false;
    for (size_t i = 0; i < members.size(); ++i)
      if (!first.emplace(members[i].first, i).second) repeated = true;
    if (!repeated) return;
    std::vector<std::pair<std::string, Table>> kept;
    std::unordered_map<std::string, size_t> at;
    for (auto& m : members) {
      auto it = at.find(m.first);
      if (it != at.end()) {
        kept[it->second].second = std::move(m.second);
      } else {
        // The key is copied into the index before the member is moved, since the move leaves
        // m.first without its text.
        at.emplace(m.first, kept.size());
        kept.push_back(std::move(m));
      }
    }
    members = std::move(kept);
  }

  bool array(Table& out, int depth) {
    if (depth > engine::kMaxJsonDepth) return invalid();
    ++p_;  // '['
    out = Table::array();
    auto* items = out.get_ptr<Table::array_t*>();
    skipBlanks();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      skipBlanks();
      // The element is created as null and filled in place, which spares a move. As with objects,
      // a trailing comma fails: in [1,] the value after the comma starts with ']', which number
      // rejects.
      items->emplace_back();
      if (!value(items->back(), depth)) return false;
      skipBlanks();
      if (p_ == end_) return invalid();
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return invalid();
      ++p_;
      return true;
    }
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads four hex digits and moves the cursor past them only when all four are good. "20AC"
  // builds up as 2, 32, 522, 8364.
  bool hex4(uint32_t& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hex(p_[i]);
      if (h < 0) return false;
      code = code * 16 + uint32_t(h);
    }
    p_ += 4;
    return true;
  }

  // Splits a code point into six-bit groups behind a lead byte that tells the length. 0x20AC takes
  // the three-byte branch and gives E2 82 AC.
  static void appendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
      s += char(c);
    } else if (c < 0x800) {
      s += char(0xC0 | (c >> 6));
      s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += char(0xE0 | (c >> 12));
      s += char(0x80 | ((c >> 6) & 0x3F));
      s += char(0x80 | (c & 0x3F));
    } else {
      s += char(0xF0 | (c >> 18));
      s += char(0x80 | ((c >> 12) & 0x3F));
      s += char(0x80 | ((c >> 6) & 0x3F));
      s += char(0x80 | (c & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence starting at p_ (a byte of 0x80 or more).
  bool utf8Sequence() {
    // Bytes are compared as unsigned because plain char may be signed. On failure the cursor stays
    // where it was.
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const size_t left = size_t(end_ - p_);
    auto cont = [&](size_t i) { return i < left && (u[i] & 0xC0) == 0x80; };
    size_t n = 0;
    // Leads C0 and C1 could only start overlong forms, so the range begins at C2; a stray
    // continuation byte or a lead above F4 ends in the last branch.
    if (u[0] >= 0xC2 && u[0] <= 0xDF) {
      n = 2;
    } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
      if (left < 2) return false;
      if (u[0] == 0xE0 && u[1] < 0xA0) return false;  // overlong
      if (u[0] == 0xED && u[1] > 0x9F) return false;  // surrogates
      n = 3;
    } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
      if (left < 2) return false;
      // F0 with a second byte below 90 would be overlong, and F4 with one above 8F would lie
      // beyond U+10FFFF.
      if (u[0] == 0xF0 && u[1] < 0x90) return false;
      if (u[0] == 0xF4 && u[1] > 0x8F) return false;
      n = 4;
    } else {
      return false;
    }
    for (size_t i = 1; i < n; ++i)
      if (!cont(i)) return false;
    p_ += n;
    return true;
  }

  // Starts on the opening quote and ends just past the closing one. Plain ASCII is copied in whole
  // runs; a quote, a backslash, a control byte or a byte of 0x80 and up ends a run and is handled
  // on its own.
  bool string(std::string& s) {
    ++p_;  // opening quote
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      s.append(run, size_t(p_ - run));
      if (p_ == end_) return invalid();
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return invalid();
      if (c >= 0x80) {
        const char* start = p_;
        if (!utf8Sequence()) return invalid();
        s.append(start, size_t(p_ - start));
        continue;
      }
      // An escape.
      if (++p_ == end_) return invalid();
      char e = *p_++;
      if (const ShortEscape* se = escapeForLetter(e)) {
        s += se->character;
        continue;
      }
      if (e != 'u') return invalid();
      uint32_t code;
      if (!hex4(code)) return invalid();
      // A low surrogate without a high one before it stands for no character.
      if (code >= 0xDC00 && code <= 0xDFFF) return invalid();
      if (code >= 0xD800 && code <= 0xDBFF) {
        uint32_t low;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return invalid();
        p_ += 2;
        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return invalid();
        // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      appendUtf8(s, code);
    }
  }

  // Checks the JSON grammar by hand first, because from_chars would also take forms JSON forbids,
  // such as leading zeros. For "01" the scan stops after the 0, and the caller then trips over the
  // 1.
  bool number(Table& out) {
    const char* start = p_;
    bool negative = false, fraction = false;
    if (p_ < end_ && *p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_) return invalid();
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    } else {
      return invalid();
    }
    if (p_ < end_ && *p_ == '.') {
      fraction = true;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return invalid();
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      fraction = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return invalid();
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    // Whole numbers try the signed type, then the unsigned one, then double. 9223372036854775807
    // stays signed, 9223372036854775808 becomes unsigned, and 18446744073709551616 falls through
    // to double.
    if (!fraction) {
      int64_t i;
      auto r = std::from_chars(start, p_, i);
      if (r.ec == std::errc() && r.ptr == p_) {
        out = i;
        return true;
      }
      if (!negative) {
        uint64_t u;
        r = std::from_chars(start, p_, u);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = u;
          return true;
        }
      }
    }
    double d;
    auto r = std::from_chars(start, p_, d);
    // A well-formed number outside the range of a double, such as 1e400, ends here.
    if (r.ec != std::errc() || r.ptr != p_) return unsure();
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  Fail fail_ = Fail::None;
};

}  // namespace

std::optional<Table> parseJsonText(std::string_view text) {
  Table out;
  switch (Reader(text).run(out)) {
    case Fail::None: return out;
    case Fail::Invalid: return std::nullopt;
    // The partly built table is dropped and the whole text is decoded again from its start.
    case Fail::Unsure: break;
  }
  return engine::decodeJson(text);
}

void appendJsonString(std::string& out, std::string_view s) {
  static const char* kHex = "0123456789abcdef";
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  // `run` is the start of the bytes not yet copied. Bytes that need no escape are just passed over
  // and go out in one append before the next escape or at the end; bytes of 0x80 and up count
  // among them.
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    if (const ShortEscape* se = escapeForCharacter(char(c))) {
      out += '\\';
      out += se->letter;
    } else {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

}  // namespace zorpi
