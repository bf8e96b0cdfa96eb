/*
 * Builds a mailto link from an address, a subject and a body, keeps it in a list shared by the
 * whole process, and hands it to the desktop or the log. Compose goes through Link, which has
 * PercentEncode escape the subject and body, so that an '&' in the text cannot end a field early.
 */
#include "platform/mail/Mail.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/window/Window.h"

#ifndef GAME_FEEDBACK_MAIL
#define GAME_FEEDBACK_MAIL ""
#endif

namespace platform {

namespace {
std::vector<std::string>& Links() {
    static std::vector<std::string> links;
    return links;
}
const engine::StaticReset resetMail([] { Mail::Reset(); });

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
} // namespace

std::string Mail::FeedbackAddress() {
    return GAME_FEEDBACK_MAIL;
}

std::string Mail::PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps bytes from 0x80 up positive, so the shift below gives an index from
    // 0 to 15. A space (0x20) becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string Mail::Link(const std::string& address, const std::string& subject, const std::string& body) {
    return "mailto:" + address + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void Mail::Compose(const std::string& address, const std::string& subject, const std::string& body) {
    const std::string link = Link(address, subject, body);
    // Recorded before the attempt to open it, so a link the desktop refuses is listed too.
    Links().push_back(link);
    if (address.empty()) engine::Log::Info("[Mail] no address is set; the mail program asks for one");
    if (engine::Window::IsOpen()) {
        if (!engine::Window::OpenURL(link)) engine::Log::Warning("[Mail] the desktop could not open " + link);
        return;
    }
    engine::Log::Info("[Mail] " + link);
}

const std::vector<std::string>& Mail::Opened() {
    return Links();
}

void Mail::Reset() {
    Links().clear();
}

} // namespace platform
