// A small drag source for the tests on a private X display: a window of one colour at the place
// given that starts a drag of the files given when a button is pressed on it, as a file manager
// does. When the drag ends it prints "accepted" or "refused", and quits a second later.
// Usage: quillora_drag_source X Y FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("Quillora drag source"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(255, 0, 255));
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        const Qt::DropAction a = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("%s\n", a == Qt::IgnoreAction ? "refused" : "accepted");
        std::fflush(stdout);
        // The drop's target asks for the files once it has the drop: the source serves it a while.
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: quillora_drag_source X Y FILE...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (qsizetype i = 3; i < args.size(); ++i)
        urls << QUrl::fromLocalFile(args.at(i));
    Source w(urls);
    w.setGeometry(args.at(1).toInt(), args.at(2).toInt(), 120, 80);
    w.show();
    return QApplication::exec();
}
