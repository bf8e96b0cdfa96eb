#pragma once
// Composing a mail in the device's mail program, as a mailto link. With a window open the link goes to
// the desktop's handler; without one it is only logged. Every link is recorded.
#include <string>
#include <vector>

namespace platform {

class Mail {
public:
    // The feedback address, a build setting (GAME_FEEDBACK_MAIL, empty by default).
    static std::string FeedbackAddress();
    // "mailto:ADDRESS?subject=SUBJECT&body=BODY", subject and body percent-encoded as UTF-8.
    static std::string Link(const std::string& address, const std::string& subject, const std::string& body);
    // Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
    static std::string PercentEncode(const std::string& text);
    static void Compose(const std::string& address, const std::string& subject, const std::string& body);
    // The links composed so far.
    static const std::vector<std::string>& Opened();
    static void Reset();
};

} // namespace platform
