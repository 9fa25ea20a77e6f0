/*
 * Turns a work-start request into three arguments and back, runs its queries, and turns the result
 * into text and back. gatherAnswer fills a WorkStartAnswer, encodeAnswer writes it, and
 * decodeAnswer reads it through Reader, whose failure flag is examined once at the end. The
 * decoder needs the same request as the gatherer, because the request, not the text, tells it
 * whether a resume section comes first. A single deviation from the format discards the whole
 * answer.
 */
#include "platform/win32/clock/WorkStartAnswer.h"

#include <charconv>

#include "platform/win32/clock/WmiDate.h"

namespace mk::win {

namespace {

// The answer, one item a line:
//   mirokane-work-start 1
//   resume <code> <source> <time>      (the resume section, when asked)
//   end | error <message>
//   session <start time>
//   end | error <message>
// A field is "-" (no value) or "<length>:<bytes>", so any text, line breaks included, passes.
constexpr std::string_view kMagic = "mirokane-work-start";
// At most 9'999'999, which fits std::size_t even with 32 bits, so the length conversion cannot
// overflow.
constexpr std::size_t kMaxLengthDigits = 7;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The space before a field belongs to it. "abc" gives " 3:abc", an empty text " 0:" and no value "
// -", so empty and absent stay distinct.
void putField(std::string& out, const std::optional<std::string>& value) {
    out += ' ';
    if (!value) {
        out += '-';
        return;
    }
    out += std::to_string(value->size());
    out += ':';
    out += *value;
}

void putEnd(std::string& out, const std::optional<SourceError>& error) {
    if (error) {
        out += "error";
        putField(out, error->message);
    } else {
        out += "end";
    }
    out += '\n';
}

// Reads the text strictly from the front; the first failure sticks.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }
    void fail() { ok_ = false; }

    bool skip(std::string_view expected) {
        if (ok_ && rest_.starts_with(expected)) {
            rest_.remove_prefix(expected.size());
        } else {
            fail();
        }
        return ok_;
    }
    // The word up to the next space or line end, which stays.
    std::string_view tag() {
        // A space or line end must follow: a text cut off right after its last word fails here
        // instead of passing as complete.
        const std::size_t end = rest_.find_first_of(" \n");
        if (!ok_ || end == std::string_view::npos || end == 0) {
            fail();
            return {};
        }
        return take(end);
    }
    void endLine() { skip("\n"); }

    // Empty both for "-" and for a failure; ok() tells them apart.
    std::optional<std::string> field() {
        if (!skip(" ")) {
            return std::nullopt;
        }
        if (rest_.starts_with('-')) {
            rest_.remove_prefix(1);
            return std::nullopt;
        }
        const std::size_t colon = rest_.find(':');
        const std::string_view digits = rest_.substr(0, colon);
        std::size_t length = 0;
        // The colon is searched in all the remaining text, so the limit and the digit check reject
        // one that belongs to something later. Leading zeros are refused: "03:abc" fails.
        if (colon == std::string_view::npos || colon > kMaxLengthDigits || !isDigits(digits) ||
            (digits.size() > 1 && digits[0] == '0')) {
            fail();
            return std::nullopt;
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), length);
        // The colon lies inside rest_, so the subtraction cannot wrap: "5:abc" has 5 - 1 - 1 = 3
        // bytes left, too few for 5.
        if (length > rest_.size() - colon - 1) {
            fail();
            return std::nullopt;
        }
        rest_.remove_prefix(colon + 1);
        return std::string(take(length));
    }
    std::string requiredField() {
        std::optional<std::string> value = field();
        if (!value) {
            fail();
        }
        return value.value_or("");
    }
    std::optional<std::int64_t> integerField() {
        const std::optional<std::string> value = field();
        if (!value) {
            return std::nullopt;
        }
        const std::string_view text = *value;
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Only what the encoder writes: no '+', no spaces, nothing after the digits.
        if (error != std::errc{} || end != text.data() + text.size() ||
            !isDigits(text.starts_with('-') ? text.substr(1) : text)) {
            fail();
            return std::nullopt;
        }
        return number;
    }

private:
    // n must not exceed the remaining size; callers check it first, because remove_prefix beyond
    // the end is undefined.
    std::string_view take(std::size_t n) {
        const std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }

    std::string_view rest_;
    bool ok_ = true;
};

// Reads the items tagged itemTag (their fields go to readItem) up to the section's end.
template <typename ReadItem>
std::optional<SourceError> readSection(Reader& in, std::string_view itemTag,
                                       const ReadItem& readItem) {
    while (in.ok()) {
        const std::string_view tag = in.tag();
        if (tag == itemTag) {
            readItem();
            in.endLine();
        } else if (tag == "end") {
            in.endLine();
            return std::nullopt;
        } else if (tag == "error") {
            SourceError error{in.requiredField()};
            in.endLine();
            return error;
        } else {
            in.fail();
        }
    }
    // Reached only after a failure, so this empty result does not mean a section without error;
    // the caller has to check ok().
    return std::nullopt;
}

std::string header() {
    return std::string(kMagic) + ' ' + std::string(kWorkStartProtocol) + '\n';
}

bool isQueryOperand(std::string_view operand) {
    // Date and time digits, ".0", the offset in minutes: "20210422090503.0+540".
    constexpr std::size_t kDateDigits = 14;
    // 14 digits, ".0", a sign and 1 to 4 offset digits make 18 to 21 characters. This test comes
    // first because the indexing below relies on it. Only the shape is checked, not the calendar.
    if (operand.size() < kDateDigits + 4 || operand.size() > kDateDigits + 7) {
        return false;
    }
    const std::string_view offset = operand.substr(kDateDigits + 3);
    return isDigits(operand.substr(0, kDateDigits)) && operand.substr(kDateDigits, 2) == ".0" &&
           (operand[kDateDigits + 2] == '+' || operand[kDateDigits + 2] == '-') && isDigits(offset);
}

}  // namespace

std::vector<std::string> childArguments(const WorkStartRequest& request) {
    return {std::string(kWorkStartSwitch), std::string(kWorkStartProtocol),
            request.resumeOperand.value_or("-")};
}

std::optional<WorkStartRequest> parseChildArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3 || arguments[0] != kWorkStartSwitch ||
        arguments[1] != kWorkStartProtocol) {
        return std::nullopt;
    }
    // "-" stands for no operand and cannot be mistaken for one, which has at least 18 characters.
    if (arguments[2] == "-") {
        return WorkStartRequest{};
    }
    if (!isQueryOperand(arguments[2])) {
        return std::nullopt;
    }
    return WorkStartRequest{.resumeOperand = arguments[2]};
}

std::optional<std::string> resumeQueryOperand(std::string_view wql) {
    const std::string prefix = resumeEventQuery("");
    // The query with an empty operand ends in two quotes; dropping the last leaves the text up to
    // the opening quote, so this follows changes to resumeEventQuery's wording before the operand.
    const std::string_view head = std::string_view(prefix).substr(0, prefix.size() - 1);
    if (!wql.starts_with(head) || !wql.ends_with('\'')) {
        return std::nullopt;
    }
    // If wql equals head, the count wraps around, substr clamps it, and the empty operand is
    // refused below.
    const std::string_view operand = wql.substr(head.size(), wql.size() - head.size() - 1);
    if (!isQueryOperand(operand)) {
        return std::nullopt;
    }
    return std::string(operand);
}

WorkStartAnswer gatherAnswer(const WorkStartRequest& request, IEventLogQuery& log,
                             ILogonSessionQuery& sessions) {
    WorkStartAnswer answer;
    if (request.resumeOperand) {
        ResumeAnswer& resumes = answer.resumes.emplace();
        resumes.error =
            log.query(resumeEventQuery(*request.resumeOperand), [&](const ResumeRecord& record) {
                resumes.records.push_back(record);
                // Stops after the first record that counts as a resume; those read before it are
                // kept in the answer as well.
                return !isResumeRecord(record);
            });
    }
    // Runs even when the resume query failed, so both outcomes are reported.
    answer.sessions.error = sessions.query(kLogonSessionQuery, [&](const std::string& start) {
        answer.sessions.startTimes.push_back(start);
        // Continues past sessions without a start time, which arrive as empty texts, and stops at
        // the first that has one.
        return start.empty();
    });
    return answer;
}

std::string encodeAnswer(const WorkStartAnswer& answer) {
    std::string out = header();
    if (answer.resumes) {
        for (const ResumeRecord& r : answer.resumes->records) {
            out += "resume";
            putField(out, r.eventCode ? std::optional(std::to_string(*r.eventCode)) : std::nullopt);
            putField(out, r.sourceName);
            putField(out, r.timeGenerated);
            out += '\n';
        }
        // Written even with no records, since the decoder expects the section's end whenever it
        // was asked for.
        putEnd(out, answer.resumes->error);
    }
    for (const std::string& start : answer.sessions.startTimes) {
        out += "session";
        putField(out, start);
        out += '\n';
    }
    putEnd(out, answer.sessions.error);
    return out;
}

std::optional<WorkStartAnswer> decodeAnswer(std::string_view text,
                                            const WorkStartRequest& request) {
    Reader in(text);
    in.skip(header());
    WorkStartAnswer answer;
    if (request.resumeOperand) {
        ResumeAnswer& resumes = answer.resumes.emplace();
        resumes.error = readSection(in, "resume", [&] {
            ResumeRecord record;
            // The reads must follow the order in which encodeAnswer puts the three fields.
            record.eventCode = in.integerField();
            record.sourceName = in.field();
            record.timeGenerated = in.field();
            resumes.records.push_back(std::move(record));
        });
    }
    answer.sessions.error = readSection(
        in, "session", [&] { answer.sessions.startTimes.push_back(in.requiredField()); });
    // Failures inside the sections surface only here; atEnd() also rejects text after the last
    // section.
    if (!in.ok() || !in.atEnd()) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace mk::win
