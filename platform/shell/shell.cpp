#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/messages/event_loop.h"
#include "platform/shell/shell_recorder.h"
#include "platform/shell/wave_player.h"
#include "resources/wave_sounds.h"

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsWebAddress(const std::string& target) {
  const QString text = Q(target);
  return text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
}

}  // namespace

bool OpenDocument(const std::string& target) {
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::OpenDocument, target, {}, {}});
    return true;
  }
  EnsureEventLoop();
  if (IsWebAddress(target)) {
    const QUrl url(Q(target), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
  }
  const QFileInfo file(Q(target));
  return file.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::StartProgram, program, arguments, folder});
    return true;
  }
  QStringList list;
  for (const std::string& argument : arguments) list << Q(argument);
  return QProcess::startDetached(Q(program), list, Q(folder));
}

bool PlayWaveSound(const std::string& name) {
  const std::string_view sound = WaveSound(name);
  if (sound.empty()) return false;
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::PlaySound, name, {}, {}});
    return true;
  }
  EnsureEventLoop();
  WavePlayer::Instance().Play(sound);
  return true;
}
