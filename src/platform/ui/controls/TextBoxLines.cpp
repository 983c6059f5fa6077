/*
 * Finds the displayed lines of a text box by walking the document's blocks and the laid-out lines
 * inside each. Both queries rebuild the whole list of line starts on every call, so they always
 * match the current text and width. A box whose widget is no QPlainTextEdit counts as one line
 * starting at 0.
 */
#include "platform/ui/controls/TextBoxLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace ui {

namespace {

QPlainTextEdit *editOf(const TextBox &b) {
    return qobject_cast<QPlainTextEdit *>(b.widget());
}

// The first character of each displayed line, as an index into the text with CR LF breaks.
std::vector<int32_t> lineStarts(QPlainTextEdit *e) {
    std::vector<int32_t> starts;
    QTextDocument *doc = e->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    int32_t breaks = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++breaks) {
        layout->blockBoundingRect(b); // lays the block out when it is not yet
        QTextLayout *tl = b.layout();
        // The document counts one position per block break where the text has two characters, so
        // each earlier break adds one: in "ab", "", "cd" the blocks sit at 0, 3 and 4 and give 0,
        // 4 and 6.
        const int32_t base = int32_t(b.position()) + breaks;
        const int n = tl ? tl->lineCount() : 0;
        // A block without laid-out lines still counts as one line.
        if (n == 0) {
            starts.push_back(base);
            continue;
        }
        for (int i = 0; i < n; ++i)
            starts.push_back(base + int32_t(tl->lineAt(i).textStart()));
    }
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

} // namespace

int32_t TextBoxLineCount(const TextBox &inBox) {
    QPlainTextEdit *e = editOf(inBox);
    return e ? int32_t(lineStarts(e).size()) : 1;
}

int32_t TextBoxLineIndex(const TextBox &inBox, int32_t k) {
    QPlainTextEdit *e = editOf(inBox);
    if (!e)
        return k == 0 ? 0 : -1;
    const std::vector<int32_t> s = lineStarts(e);
    return k >= 0 && size_t(k) < s.size() ? s[size_t(k)] : -1;
}

void SetTextBoxVerticalBar(TextBox &ioBox, bool inAlways) {
    if (QPlainTextEdit *e = editOf(ioBox))
        e->setVerticalScrollBarPolicy(inAlways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

} // namespace ui
