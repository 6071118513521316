#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

namespace tollimar {

// A multipart/form-data request body: text parts and file parts in the order
// they were added. File parts are read from disk while the body is sent,
// never loaded whole. Post it with HttpClient::Post.
//
//   HttpMultipartForm form;
//   form.AddFormField("upload_key", key);
//   form.AddFile("field_uploadfile", path, "video/x-flv");
//   client.Post(address, form, response);
class HttpMultipartForm {
 public:
  // The boundary is "--------" followed by `now` as month, day, two-digit
  // year, hour, minute, second (two digits each) and milliseconds (three).
  explicit HttpMultipartForm(const QDateTime& now = QDateTime::currentDateTime());
  ~HttpMultipartForm();
  HttpMultipartForm(const HttpMultipartForm&) = delete;
  HttpMultipartForm& operator=(const HttpMultipartForm&) = delete;

  // A text part without a content type; the value is sent exactly as given.
  // Names and the file path go into the part's header as quoted strings, a
  // '"' or '\' written with a '\' before it. A name or path holding a line
  // break (CR or LF) would end the header line: the form then refuses to
  // open and nothing is sent.
  void AddFormField(const QString& name, const QByteArray& value);
  // A file part whose filename parameter is the full `filePath`.
  void AddFile(const QString& fieldName, const QString& filePath, const QByteArray& contentType);

  // The quoted-string form of a header parameter (UTF-8).
  static QByteArray QuotedParameter(const QString& text);

  QByteArray Boundary() const { return boundary_; }
  // "multipart/form-data; boundary=" + Boundary(): the request's content type.
  QByteArray RequestContentType() const;

  // Reading the body, for the client. Open() fails when a file part cannot
  // be opened (ErrorText() says which); Size() is then the exact body length.
  bool Open();
  qint64 Size() const { return size_; }
  // Up to `max` next bytes; 0 at the end, -1 when a file cannot be read or
  // turned out shorter than when the body was opened.
  qint64 Read(char* data, qint64 max);
  void Close();
  QString ErrorText() const { return error_; }

 private:
  struct Piece {
    QByteArray bytes;  // literal text, or
    QString filePath;  // a file's contents
    qint64 length = 0;
  };
  void AddText(const QByteArray& text);
  void RefuseHeaderText(const QString& text);
  static bool HasLineBreak(const QString& text);
  QByteArray ClosingLine() const;
  qint64 ReadFromPiece(Piece& piece, char* data, qint64 max);

  QByteArray boundary_;
  QList<Piece> pieces_;
  int current_ = 0;
  qint64 offset_ = 0;  // within the current piece
  std::unique_ptr<QFile> file_;
  qint64 size_ = 0;
  QString error_;
  QString refused_;  // why the form cannot be sent, set when a part is added
};

}  // namespace tollimar
