/*
 * Checks the answer text, the child's arguments and the child-backed queries without starting a
 * process or touching WMI. A scripted double plays both query interfaces, and a fixed zone makes
 * every time conversion repeatable. Lambdas take the place of the child runner: some run
 * gatherAnswer and encodeAnswer on the spot, so a request travels through arguments, text,
 * decoding and replay as it would between two processes. The results are then compared with the
 * same readers working directly on the double. Other lambdas return nothing or damaged text to
 * show how a failed child is reported.
 */
#include "platform/win32/clock/WorkStartAnswer.h"

#include <gtest/gtest.h>

#include "platform/win32/clock/WmiDate.h"
#include "platform/win32/clock/WorkStartChild.h"

namespace mk::win {
namespace {

constexpr const char* kPower = "Microsoft-Windows-Power-Troubleshooter";
// One fraction digit and a three-digit offset are part of the accepted shape: the same moment
// written with six fraction digits is among the refused arguments below.
constexpr const char* kOperand = "20210422080503.0+540";

// Each field is optional because an absent value and an empty string are different things in the
// answer text, and the tests need both.
ResumeRecord resume(std::optional<std::int64_t> code, std::optional<std::string> source,
                    std::optional<std::string> time) {
    return {std::move(code), std::move(source), std::move(time)};
}

// WMI as the queries meet it: records in order, then the failure of a later step (if any),
// which a reader that stopped early never reaches.
class ScriptedWmi : public IEventLogQuery, public ILogonSessionQuery {
public:
    // The two overloads differ only in what the visitor takes, so one object can serve as event
    // log and session source at once. A visitor that returns false ends the query without an
    // error, even when recordsError is set.
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) override {
        queries.push_back(wql);
        for (const ResumeRecord& r : records) {
            if (!visit(r)) {
                return std::nullopt;
            }
        }
        return recordsError;
    }
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) override {
        // Both overloads write to the same list, which lets a test check the order of the queries
        // across the two sources.
        queries.push_back(wql);
        for (const std::string& s : startTimes) {
            if (!visit(s)) {
                return std::nullopt;
            }
        }
        return sessionsError;
    }
    std::vector<ResumeRecord> records;
    std::optional<SourceError> recordsError;
    std::vector<std::string> startTimes;
    std::optional<SourceError> sessionsError;
    std::vector<std::string> queries;
};

class FixedZone : public ILocalZone {
public:
    // Shifts by 540 minutes on the day-based scale of DateTime: Unix time 0 becomes 32,400,000 ms
    // past the epoch day, 09:00 on 1 January 1970.
    DateTime localFromUnixMilliseconds(std::int64_t unixMs) override {
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs + 540 * 60'000LL);
    }
    // Must agree with the shift above: the resume reader builds its search start from this offset,
    // while record times are converted with the other method.
    int currentUtcOffsetMinutes() override { return 540; }
};

const WorkStartRequest kBoth{.resumeOperand = kOperand};
const WorkStartRequest kSessionsOnly{};

// The texts contain what the format itself uses as marks (spaces, colons, line breaks, a dash) and
// multi-byte characters, so they survive only if the decoder goes by the stated length. The second
// record has no fields at all, the third an empty source and a negative code.
WorkStartAnswer sampleAnswer() {
    return {
        .resumes = ResumeAnswer{.records = {resume(1, kPower, "20210422083000.000000+540"),
                                            resume(std::nullopt, std::nullopt, std::nullopt),
                                            resume(-7, "", "a b\nc:\r\n-")},
                                .error = SourceError{"無効なクラスです。\r\n2: x"}},
        .sessions = {.startTimes = {"", "20210422084500.000000+540"}, .error = std::nullopt},
    };
}

// The cases cover both request kinds, empty lists, an error with and without records before it,
// and the two extreme 64-bit codes, whose digits must not overflow on the way back.
TEST(WorkStartAnswer, WhatTheChildWritesIsReadBackUnchanged) {
    struct Case {
        const char* name;
        WorkStartRequest request;
        WorkStartAnswer answer;
    } const cases[] = {
        {"records, awkward texts and a failure", kBoth, sampleAnswer()},
        {"nothing found", kBoth, {.resumes = ResumeAnswer{}, .sessions = {}}},
        {"sessions only, failed",
         kSessionsOnly,
         {.resumes = std::nullopt,
          .sessions = {.startTimes = {""}, .error = SourceError{"アクセスが拒否されました。"}}}},
        {"codes at the ends of the range",
         kBoth,
         {.resumes =
              ResumeAnswer{.records = {resume(INT64_MIN, "s", "t"), resume(INT64_MAX, "s", "t")}},
          .sessions = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own request goes to the decoder, because whether a resume part must be there
        // depends on what was asked.
        EXPECT_EQ(decodeAnswer(encodeAnswer(c.answer), c.request), c.answer);
    }
}

TEST(WorkStartAnswer, AnythingButACompleteAnswerIsRejected) {
    // The sample has records, an error and sessions, so the cuts fall inside every kind of line.
    // The loop stops before the full size, as the whole text is the one length that must be
    // accepted.
    const std::string good = encodeAnswer(sampleAnswer());
    // Every cut short of the whole, so a child that dies while writing never counts.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(decodeAnswer(good.substr(0, n), kBoth), std::nullopt) << n;
    }
    // The hand-written texts build on this line. After it comes the resume part with its closing
    // line, then the session part with its own, so two bare end lines mean that both sources found
    // nothing.
    const std::string header = "mirokane-work-start 1\n";
    // Each text departs from a valid answer in one respect, so that one rule is tested at a time.
    // In "resume 2:+1 - -" the length 2 does match "+1", which leaves the sign as the reason to
    // refuse it. The out-of-range code has 20 digits where the largest 64-bit value has 19.
    struct Case {
        const char* name;
        std::string text;
        // Needed per case because a perfectly formed answer is still refused when it carries
        // resumes nobody asked for.
        WorkStartRequest request;
    } const cases[] = {
        {"trailing bytes", good + "end\n", kBoth},
        {"another version", "mirokane-work-start 2\nend\nend\n", kBoth},
        {"another program", "hello 1\nend\nend\n", kBoth},
        {"resumes not asked for", good, kSessionsOnly},
        {"resumes missing", header + "session 0:\nend\n", kBoth},
        {"unknown line", header + "end\nsessions 0:\nend\n", kBoth},
        {"length beyond the text", header + "end\nsession 99:abc\nend\n", kBoth},
        {"length with a leading zero", header + "end\nsession 03:abc\nend\n", kBoth},
        {"length too long", header + "end\nsession 00000000003:abc\nend\n", kBoth},
        {"length not a number", header + "end\nsession x:abc\nend\n", kBoth},
        {"field without its space", header + "end\nsession3:abc\nend\n", kBoth},
        {"absent start time", header + "end\nsession -\nend\n", kBoth},
        {"absent error text", header + "end\nerror -\n", kBoth},
        {"code with a sign", header + "resume 2:+1 - -\nend\nend\n", kBoth},
        {"code with a tail", header + "resume 2:1x - -\nend\nend\n", kBoth},
        {"empty code", header + "resume 0: - -\nend\nend\n", kBoth},
        {"code out of range", header + "resume 20:99999999999999999999 - -\nend\nend\n", kBoth},
        {"missing field", header + "resume 1:1 -\nend\nend\n", kBoth},
        {"CR LF line ends", "mirokane-work-start 1\r\nend\r\nend\r\n", kBoth},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeAnswer(c.text, c.request), std::nullopt) << c.name;
    }
    // The counterpart of the rejections: the same header and line order with a correct session
    // line is accepted, so the texts above fail for their alteration and not for their common
    // frame. A start time of length 0 is valid, while an absent one is not.
    EXPECT_TRUE(decodeAnswer(header + "end\nsession 0:\nend\n", kBoth));
}

TEST(WorkStartChildArguments, OnlyOurOwnRequestsAreAccepted) {
    for (const WorkStartRequest& request : {kBoth, kSessionsOnly}) {
        // Both forms must survive the trip: with an operand, and without one, where a dash takes
        // its place.
        EXPECT_EQ(parseChildArguments(childArguments(request)), request);
    }
    // The first rows break the number of words, the switch or the version; the later ones break
    // the operand. An operand must match its pattern to the last character, since it goes into a
    // quoted literal of the query: a quote in it would end that literal. "2021042208050.0+540" has
    // 13 digits before the point instead of 14.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--work-start-sources"},
        {"--work-start-sources", "1"},
        {"--work-start-sources", "2", "-"},
        {"/S", "1", "-"},
        {"--work-start-sources", "1", "-", "-"},
        {"--work-start-sources", "1", "20210422080503.0+540' or 1=1 or '"},
        {"--work-start-sources", "1", "20210422080503.000000+540"},
        {"--work-start-sources", "1", "2021042208050.0+540"},
        {"--work-start-sources", "1", "20210422080503.0*540"},
        {"--work-start-sources", "1", "20210422080503.0+"},
    };
    for (const auto& arguments : refused) {
        EXPECT_EQ(parseChildArguments(arguments), std::nullopt)
            << (arguments.empty() ? "" : arguments.back());
    }
    // The child-backed query receives finished query text and has to get the operand back out of
    // it, so this must invert resumeEventQuery for offsets of either sign.
    EXPECT_EQ(resumeQueryOperand(resumeEventQuery(kOperand)), kOperand);
    EXPECT_EQ(resumeQueryOperand(resumeEventQuery("20210422080503.0-300")), "20210422080503.0-300");
    // The frame of the query is right here but the operand is not; in the last check below it is
    // the other way round. Both parts have to match.
    EXPECT_EQ(resumeQueryOperand(resumeEventQuery("x")), std::nullopt);
    EXPECT_EQ(resumeQueryOperand(kLogonSessionQuery), std::nullopt);
    EXPECT_EQ(resumeQueryOperand("select * from Win32_Process Where Name > '" +
                                 std::string(kOperand) + "'"),
              std::nullopt);
}

TEST(WorkStartChild, GathersUpToWhereTheDeterminationStops) {
    ScriptedWmi wmi;
    // The record with code 2 is no resume and is passed over, t2 is the first that counts, and t3
    // must not appear. The passed-over record stays in the answer, because the reader on the other
    // side walks the same list again.
    wmi.records = {resume(2, kPower, "t1"), resume(1, kPower, "t2"), resume(1, kPower, "t3")};
    wmi.startTimes = {"", "s1", "s2"};
    const WorkStartAnswer answer = gatherAnswer(kBoth, wmi, wmi);
    EXPECT_EQ(answer.resumes->records,
              (std::vector{resume(2, kPower, "t1"), resume(1, kPower, "t2")}));
    EXPECT_EQ(answer.sessions.startTimes, (std::vector<std::string>{"", "s1"}));
    EXPECT_EQ(wmi.queries,
              (std::vector<std::string>{resumeEventQuery(kOperand), kLogonSessionQuery}));

    // Without an operand the event log is not queried at all, and the missing resume part differs
    // from an empty one.
    ScriptedWmi sessionsOnly;
    sessionsOnly.sessionsError = SourceError{"e"};
    const WorkStartAnswer alone = gatherAnswer(kSessionsOnly, sessionsOnly, sessionsOnly);
    EXPECT_EQ(alone.resumes, std::nullopt);
    EXPECT_EQ(alone.sessions.error, SourceError{"e"});
    EXPECT_EQ(sessionsOnly.queries, std::vector<std::string>{kLogonSessionQuery});
}

// The determination through the child finds what it finds in-process, failures included.
TEST(WorkStartChild, TheDeterminationSeesTheSameAnswersAsInProcess) {
    struct Case {
        const char* name;
        std::vector<ResumeRecord> records;
        std::optional<SourceError> recordsError;
        std::vector<std::string> startTimes;
        std::optional<SourceError> sessionsError;
    } const cases[] = {
        {"found both",
         {resume(2, kPower, "20210422083000.000000+540"),
          resume(1, kPower, "20210422085000.000000+540")},
         std::nullopt,
         {"", "20210422084500.000000+540"},
         std::nullopt},
        {"nothing found", {}, std::nullopt, {""}, std::nullopt},
        {"the event log fails after a record",
         {resume(7, kPower, "20210422083000.000000+540")},
         SourceError{"無効なクラスです。"},
         {"20210422084500.000000+540"},
         std::nullopt},
        {"a time that does not convert",
         {resume(1, kPower, "2021-04-22 08:30")},
         std::nullopt,
         {"x"},
         SourceError{"アクセスが拒否されました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedZone zone;
        ScriptedWmi wmi;
        wmi.records = c.records;
        wmi.recordsError = c.recordsError;
        wmi.startTimes = c.startTimes;
        wmi.sessionsError = c.sessionsError;
        // The direct readers give the expected values. The search start 1.0 has no effect on the
        // double; it only has to be the same in both runs.
        const SourceAnswer directResume = EventLogResumes(wmi, zone).lastResumeAfter(1.0);
        const SourceAnswer directLogon = LogonSessionStarts(wmi, zone).logOnTime();

        std::vector<std::vector<std::string>> runs;
        // Does the child's work in place: the arguments are parsed, the queries gathered and the
        // answer encoded, so the text format lies between the two sides as in real use.
        ChildWorkStartQueries child([&](const std::vector<std::string>& arguments) {
            runs.push_back(arguments);
            // A copy gives this run a list of queries of its own and leaves the shared double
            // unchanged.
            ScriptedWmi inChild = wmi;
            return std::optional(
                encodeAnswer(gatherAnswer(*parseChildArguments(arguments), inChild, inChild)));
        });
        // The order matters: the resume query fetches the sessions too and keeps them for the
        // log-on query in the next line.
        const SourceAnswer childResume = EventLogResumes(child, zone).lastResumeAfter(1.0);
        const SourceAnswer childLogon = LogonSessionStarts(child, zone).logOnTime();

        EXPECT_EQ(childResume.time, directResume.time);
        EXPECT_EQ(childResume.error, directResume.error);
        EXPECT_EQ(childLogon.time, directLogon.time);
        EXPECT_EQ(childLogon.error, directLogon.error);
        EXPECT_EQ(runs.size(), 1u);  // one child answers both
    }
}

TEST(WorkStartChild, AChildThatFailsOrAnswersGarbageIsAFailedSource) {
    struct Case {
        const char* name;
        std::optional<std::string> output;
    } const cases[] = {
        {"did not start, crashed or hung", std::nullopt},
        {"garbage", std::string("\x89PNG\r\n")},
        {"cut short", encodeAnswer(sampleAnswer()).substr(0, 40)},
        {"silent", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedZone zone;
        int runs = 0;
        // The runner counts its calls and returns the same output each time, so a second attempt
        // would show in the count.
        ChildWorkStartQueries child([&](const std::vector<std::string>&) {
            ++runs;
            return c.output;
        });
        const SourceAnswer resumed = EventLogResumes(child, zone).lastResumeAfter(1.0);
        const SourceAnswer loggedOn = LogonSessionStarts(child, zone).logOnTime();
        // Time 0 together with an error text is how a failed source looks; time 0 without one
        // means that nothing was found.
        EXPECT_EQ(resumed.time, 0.0);
        EXPECT_EQ(resumed.error, kChildFailedText);
        EXPECT_EQ(loggedOn.time, 0.0);
        EXPECT_EQ(loggedOn.error, kChildFailedText);
        EXPECT_EQ(runs, 1);  // a hang is waited out once, not twice
    }

    // Asked alone, the log-on sessions start a child of their own.
    std::vector<std::vector<std::string>> runs;
    ChildWorkStartQueries child([&](const std::vector<std::string>& arguments) {
        runs.push_back(arguments);
        return std::optional(encodeAnswer({.resumes = std::nullopt, .sessions = {}}));
    });
    FixedZone zone;
    // An empty session list is a valid answer, so no error is reported.
    EXPECT_EQ(LogonSessionStarts(child, zone).logOnTime().error, std::nullopt);
    EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"--work-start-sources", "1", "-"}}));
}

}  // namespace
}  // namespace mk::win
