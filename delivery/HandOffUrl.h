#pragma once
// The names of the hand-off on the wire: the addresses of the phone's page and of the wallpaper,
// and the file name that the phone is told to save it under.
#include <string>
#include <string_view>

// "http://" host ":" port "/" token "/" the file name percent-encoded byte by byte (all but
// letters, digits and "-._~"), so that spaces, "&", "#", "?" and UTF-8 survive any reader. An
// IPv6 host is put in brackets. With no file name, the address of the phone's page.
std::string HandOffUrl(std::string_view host, int port, std::string_view token,
                       std::string_view fileName);

// The path part of that address before encoding: "/" token "/" file name, as the server sees
// it once it has decoded a request.
std::string HandOffPath(std::string_view token, std::string_view fileName);

// A Content-Disposition value that shows the picture in the browser, where a long press keeps
// it among the phone's photos, and names it fileName when saved: "inline", a plain ASCII
// filename in which anything else (quotes, backslashes, control and non-ASCII characters)
// became "_", plus a UTF-8 filename* when the name is not plain ASCII.
std::string InlineDisposition(std::string_view fileName);
