/*
 * Checks that PlainSpinBox reads full-width digits and a full-width minus, committed through an
 * input method, as plain ones, while a letter still makes the text refused.
 */
#include "app/jobs/plain_spin_box.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

using namespace strikeout;

class PlainSpinBoxTest : public QObject {
    Q_OBJECT

private slots:
    void fullWidthTypingIsReadAsPlain_data();
    void fullWidthTypingIsReadAsPlain();
};

void PlainSpinBoxTest::fullWidthTypingIsReadAsPlain_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QStringLiteral("12") << 12;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 12;
    QTest::newRow("mixed") << QStringLiteral("3０") << 30;
    QTest::newRow("full-width minus") << QStringLiteral("－５") << -5;
    // The refused text leaves the value at the 0 set below.
    QTest::newRow("a letter is still refused") << QStringLiteral("１Ａ") << 0;
}

void PlainSpinBoxTest::fullWidthTypingIsReadAsPlain() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    PlainSpinBox box;
    box.setRange(-100, 100);
    box.setValue(0);
    box.show();
    // Selecting all text makes the committed string replace the "0" instead of being inserted
    // beside it.
    box.selectAll();
    // What an input method hands the box when the player commits the typed text.
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QCoreApplication::sendEvent(&box, &commit);
    // Forces the typed text into value() at once, without waiting for the box to lose focus.
    box.interpretText();
    QCOMPARE(box.value(), value);
}

QTEST_MAIN(PlainSpinBoxTest)
#include "plain_spin_box_test.moc"
