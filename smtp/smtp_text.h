#pragma once

#include <string>
#include <vector>

// Text rules of the SMTP dialogue and the message.

// Raises SmtpException when `value` holds CR, LF or NUL, which would end a
// command or header line early or smuggle in another one.
void CheckSingleLine(const std::string& what, const std::string& value);

// Raises SmtpException naming `what` when `value` holds CR, LF or NUL, or
// when the command line carrying it, `line` (without its CR LF), would not
// fit the 512 bytes (CR LF included) an SMTP command line may take.
void CheckCommandLine(const std::string& what, const std::string& value, const std::string& line);

// The envelope form of an address: the part in angle brackets when there is
// one, else the trimmed text, between angle brackets.
std::string EnvelopeAddress(const std::string& text);

// The To header's value for a recipient field as typed ("a@x; Bea <b@y>"):
// its addresses as the envelope takes them (split at ";", each in its
// envelope form without the angle brackets, blank ones left out), separated
// by ", " ("a@x, b@y"). Applying it again changes nothing.
std::string ToHeaderValue(const std::string& field);

// Raises SmtpException when `value` cannot be the value of one header line:
// a line break or NUL in it, or longer than a header line leaves room for.
void CheckHeaderValue(const std::string& what, const std::string& value);

// Splits a text into lines at CR LF, LF and lone CR; a text without a line
// break is one line, also when it is empty.
std::vector<std::string> SplitLines(const std::string& text);

// A body line as it goes on the wire, without its final line end: a line
// that begins with "." gets another in front so the server takes it for
// text, and line breaks inside it become line ends of their own.
std::string BodyWireText(const std::string& line);

// A header text for readers of any charset: UTF-8 text with characters
// beyond ASCII becomes encoded words ("=?UTF-8?B?...?=", RFC 2047) of whole
// characters, blank-separated; ASCII text stays as it is.
std::string EncodedHeaderText(const std::string& utf8);
