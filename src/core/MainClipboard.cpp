// Copy, cut and paste between the map window and the application's
// clipboard, which other map windows and other running editors share.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/Clipboard.h"

namespace zorvil::core {

namespace {

// A clip goes onto the system clipboard as encoded bytes under its own MIME type, with a text form
// beside it. Copy and cut take the clip from the controller's commands and publish it only if
// there is one, so an empty result leaves the clipboard as it was. Paste reverses the path: it
// checks the format, decodes the bytes and hands the clip to the paste tool, which may refuse it.
void PutOnClipboard(const editing::MapClip& clip) {
  const std::vector<uint8_t> bytes = editing::EncodeClip(clip);
  auto* data = new QMimeData;
  data->setData(editing::kClipMimeType,
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  data->setText(QString::fromStdString(editing::ClipText(clip)));
  // The clipboard takes ownership of data, so nothing here deletes it.
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

bool TfrmEnv::ClipboardHasClip() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasFormat(editing::kClipMimeType);
}

void TfrmEnv::CopyClick() {
  if (!HasMap()) return;
  if (const std::optional<editing::MapClip> clip = m_controller->Commands().Copy()) PutOnClipboard(*clip);
}

void TfrmEnv::CutClick() {
  if (!HasMap()) return;
  if (const std::optional<editing::MapClip> clip = m_controller->Commands().Cut()) PutOnClipboard(*clip);
}

void TfrmEnv::PasteClick() {
  if (!HasMap() || !ClipboardHasClip()) return;
  const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(editing::kClipMimeType);
  std::string error;
  // The span only points into bytes, which must stay alive until decoding returns.
  std::optional<editing::MapClip> clip =
      editing::DecodeClip(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), &error);
  if (!clip) {
    m_mdi.Messages().Show("Error", "The clipboard's map clip cannot be read: " + error);
    return;
  }
  if (const std::optional<std::string> refusal = m_controller->Paste().StartPaste(std::move(*clip)))
    m_mdi.Messages().Show("Zorvil", *refusal);
}

}  // namespace zorvil::core
