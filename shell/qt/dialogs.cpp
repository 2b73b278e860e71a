#include "shell/qt/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "shell/log_wrap.h"
#include "shell/qt/splash_widget.h"
#include "shell/qt/text.h"

namespace dv::qt {

namespace {

// A dialog over a window that stays on top has to stay on top as well to be seen above it; one
// over no window stays on top so that it is not lost behind the program's others.
void KeepAbove(QWidget& dialog, const QWidget* parent) {
    if (parent == nullptr || parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// The box's text broken into rows by the rule that keeps the log viewer's paths whole: the box's
// own breaking would part \\SERVER\SHARE after its first '\' and a path of '/' after any '/'.
// The rows are no wider than the box gives a long text (half the screen's width, at most 500
// pixels, less its icon and margins), so that it breaks none of them again. A text that fits on
// one row, or holds a character the program's texts never hold, is left to the box.
void BreakText(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (label == nullptr || screen == nullptr || ToQ(FromQ(text)) != text) return;
    box.layout()->activate();
    const int whole = box.layout()->totalMinimumSize().width();
    const int beside = whole - label->minimumSizeHint().width();  // the icon, margins, spacing
    const int limit = std::min(screen->availableGeometry().width() / 2, 500);
    if (whole <= limit) return;
    // A little room for the box's own measuring, which rounds.
    const double width = limit - beside - 2;
    if (width <= 0) return;
    const QFontMetricsF metrics(label->font());
    const std::vector<std::string> rows =
        WrapTextRows(FromQ(text), width,
                     [&](std::string_view piece) { return metrics.horizontalAdvance(ToQ(piece)); });
    QStringList lines;
    for (const std::string& row : rows) lines.push_back(ToQ(row));
    box.setText(lines.join(QLatin1Char('\n')));
}

}  // namespace

QWidget* DialogOwner() {
    if (QWidget* splash = SplashWidget::Showing()) return splash;
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const QString& title,
                                           const QString& text, DialogIcon icon) {
    if (parent == nullptr) parent = DialogOwner();
    auto box = std::make_unique<QMessageBox>(parent);
    KeepAbove(*box, parent);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    switch (icon) {
        case DialogIcon::kInformation:
            box->setIcon(QMessageBox::Information);
            break;
        case DialogIcon::kCritical:
            box->setIcon(QMessageBox::Critical);
            break;
        case DialogIcon::kNone:
            box->setIcon(QMessageBox::NoIcon);
            break;
    }
    box->setStandardButtons(QMessageBox::Ok);
    BreakText(*box, text);
    return box;
}

void QtDialogs::Message(QWidget* parent, const QString& title, const QString& text,
                        DialogIcon icon) {
    NewMessageBox(parent, title, text, icon)->exec();
}

bool QtDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::RunModal(QDialog& dialog) {
    dialog.exec();
}

bool QtDialogs::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool QtDialogs::StartProgram(const QString& program) {
    return QProcess::startDetached(program, {});
}

std::unique_ptr<QDialog> NewLoginDialog(QWidget* parent, const LoginQuestion& question,
                                        const LoginAnswer& answer) {
    if (parent == nullptr) parent = DialogOwner();
    auto dialog = std::make_unique<QDialog>(parent);
    KeepAbove(*dialog, parent);
    dialog->setObjectName("loginDialog");
    dialog->setWindowTitle("Log in to " + question.server);
    auto* form = new QFormLayout(dialog.get());
    // Why it asks stands between the question and the fields: a login refused, a share refused
    // to a login the server took, or a credentials file left unused, each in its own line.
    QString text =
        "The server " + question.server + " asks for a login to its share " + question.share + ".";
    if (!question.notes.isEmpty()) text += "\n" + question.notes;
    text += "\nA login typed in here is kept until the program ends.";
    auto* label = new QLabel(text, dialog.get());
    label->setObjectName("question");
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label);
    auto* user = new QLineEdit(answer.user, dialog.get());
    user->setObjectName("user");
    auto* password = new QLineEdit(dialog.get());
    password->setObjectName("password");
    password->setEchoMode(QLineEdit::Password);
    auto* domain = new QLineEdit(answer.domain, dialog.get());
    domain->setObjectName("domain");
    form->addRow("User name:", user);
    form->addRow("Password:", password);
    form->addRow("Domain:", domain);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    form->addRow(buttons);
    // The field to type into first: the password when the user name is known.
    (answer.user.isEmpty() ? user : password)->setFocus();
    return dialog;
}

bool QtDialogs::AskLogin(QWidget* parent, const LoginQuestion& question, LoginAnswer& answer) {
    const std::unique_ptr<QDialog> dialog = NewLoginDialog(parent, question, answer);
    const auto* user = dialog->findChild<QLineEdit*>("user");
    const auto* password = dialog->findChild<QLineEdit*>("password");
    const auto* domain = dialog->findChild<QLineEdit*>("domain");
    if (dialog->exec() != QDialog::Accepted || user->text().isEmpty()) return false;
    answer.user = user->text();
    answer.password = password->text();
    answer.domain = domain->text();
    return true;
}

}  // namespace dv::qt
