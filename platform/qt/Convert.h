#pragma once
// Conversions between the form model's values (UTF-8 texts, Windows colour numbers) and Qt's.
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::qt {

inline QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQt(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// A message's text with its line breaks (CR LF, a bare CR or LF) as Qt draws them.
QString MessageText(const std::string& s);
// A caption whose '&' marks an accelerator, drawn where no shortcut can be attached (the '&' is
// dropped, "&&" becomes a plain '&').
QString WithoutAccelerator(const std::string& s);

// A Windows colour number (0x00BBGGRR, or a system colour 0x800000nn) as a Qt colour; empty for
// "none" and "default", which leave the widget's own look.
std::optional<QColor> ColorOf(std::int64_t color);

} // namespace platform::qt
