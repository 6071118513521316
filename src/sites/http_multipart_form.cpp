/*
 * Builds a multipart/form-data body as a list of pieces, each either literal bytes or a file path,
 * and streams it out on demand. Adding parts only appends header text around the caller's values,
 * and consecutive text merges into one piece. Open measures every piece and fixes the total size.
 * Read then walks the pieces with a cursor made of the current piece, an offset and an open file,
 * and ends with the closing boundary line. Open must come before Read, and a name refused when it
 * was added makes Open fail.
 */
#include "sites/http_multipart_form.h"

#include <QFileInfo>

#include <cstring>

namespace tollimar {
namespace {

QByteArray BoundaryAt(const QDateTime& now) {
  return "--------" + now.toString(QStringLiteral("MMddyyhhmmsszzz")).toLatin1();
}

}  // namespace

HttpMultipartForm::HttpMultipartForm(const QDateTime& now) : boundary_(BoundaryAt(now)) {}

HttpMultipartForm::~HttpMultipartForm() = default;

QByteArray HttpMultipartForm::RequestContentType() const {
  return "multipart/form-data; boundary=" + boundary_;
}

void HttpMultipartForm::AddText(const QByteArray& text) {
  // Text after text extends the last piece; a file piece has a path, so text after it starts a new
  // piece.
  if (!pieces_.isEmpty() && pieces_.last().filePath.isEmpty()) {
    pieces_.last().bytes += text;
  } else {
    pieces_.append(Piece{text, {}, 0});
  }
}

void HttpMultipartForm::AddFormField(const QString& name, const QByteArray& value) {
  if (HasLineBreak(name)) RefuseHeaderText(name);
  AddText("--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + QuotedParameter(name) +
          "\r\n\r\n" + value + "\r\n");
}

void HttpMultipartForm::AddFile(const QString& fieldName, const QString& filePath,
                                const QByteArray& contentType) {
  for (const QString& text : {fieldName, filePath})
    if (HasLineBreak(text)) RefuseHeaderText(text);
  AddText("--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + QuotedParameter(fieldName) +
          "; filename=" + QuotedParameter(filePath) + "\r\nContent-Type: " + contentType + "\r\n\r\n");
  // The file's length stays 0 until Open measures it on disk.
  pieces_.append(Piece{{}, filePath, 0});
  AddText("\r\n");
}

void HttpMultipartForm::RefuseHeaderText(const QString& text) {
  // Only the first refused name is kept as the reason.
  if (refused_.isEmpty())
    refused_ = QStringLiteral("the name \"%1\" holds a line break and cannot be sent in a form").arg(text);
}

bool HttpMultipartForm::HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QByteArray HttpMultipartForm::QuotedParameter(const QString& text) {
  QByteArray quoted = "\"";
  for (const char c : text.toUtf8()) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

bool HttpMultipartForm::Open() {
  // Reopening rewinds the cursor and drops any open file, so the body can be sent again from the
  // start.
  Close();
  error_ = refused_;
  size_ = 0;
  if (!refused_.isEmpty()) return false;
  for (Piece& piece : pieces_) {
    if (piece.filePath.isEmpty()) {
      piece.length = piece.bytes.size();
    } else {
      const QFileInfo info(piece.filePath);
      if (!info.isFile() || !info.isReadable()) {
        error_ = QStringLiteral("cannot read the file \"%1\"").arg(piece.filePath);
        return false;
      }
      piece.length = info.size();
    }
    size_ += piece.length;
  }
  size_ += ClosingLine().size();
  return true;
}

QByteArray HttpMultipartForm::ClosingLine() const { return "--" + boundary_ + "--\r\n"; }

void HttpMultipartForm::Close() {
  file_.reset();
  current_ = 0;
  offset_ = 0;
}

qint64 HttpMultipartForm::Read(char* data, qint64 max) {
  // Pieces already read whole, and pieces of length 0, are skipped. Once all are passed, offset_
  // counts bytes of the closing line instead.
  while (current_ < pieces_.size()) {
    Piece& piece = pieces_[current_];
    if (offset_ < piece.length) {
      const qint64 copied = ReadFromPiece(piece, data, max);
      // A failed read (-1) leaves the cursor where it was.
      if (copied > 0) offset_ += copied;
      return copied;
    }
    file_.reset();
    ++current_;
    offset_ = 0;
  }
  const QByteArray closing = ClosingLine();
  const qint64 done = offset_;
  // At the end of the closing line this is 0, the end-of-body result. The closing line is 29 bytes
  // (2 + 23-byte boundary + 4), so with max 16 the calls give 16, then 13, then 0.
  const qint64 copied = std::min<qint64>(max, closing.size() - done);
  std::memcpy(data, closing.constData() + done, static_cast<size_t>(copied));
  offset_ += copied;
  return copied;
}

qint64 HttpMultipartForm::ReadFromPiece(Piece& piece, char* data, qint64 max) {
  const qint64 wanted = std::min(max, piece.length - offset_);
  if (piece.filePath.isEmpty()) {
    std::memcpy(data, piece.bytes.constData() + offset_, static_cast<size_t>(wanted));
    return wanted;
  }
  // A file is opened when its piece is first read and closed when Read moves past that piece.
  if (!file_) {
    file_ = std::make_unique<QFile>(piece.filePath);
    if (!file_->open(QIODevice::ReadOnly)) {
      error_ = QStringLiteral("cannot open the file \"%1\"").arg(piece.filePath);
      return -1;
    }
  }
  const qint64 got = file_->read(data, wanted);
  if (got <= 0) {
    error_ = QStringLiteral("the file \"%1\" ended early").arg(piece.filePath);
    return -1;
  }
  return got;
}

}  // namespace tollimar
