#pragma once
// The manual window: the manual text in a window of its own.

#include "help/helpwindow.h"

class ManualWindow : public HelpWindow {
    Q_OBJECT
public:
    // The open manual window; creates, opens and shows a new one when none is open.
    static ManualWindow &instance();
    static bool exists();

    ~ManualWindow() override;

    virtual void TextAreaManual_Open(QTextEdit *textArea);
    virtual bool TextAreaManual_KeyDown(QTextEdit *textArea, const QString &key);

    void Event_Close() override;

protected:
    void textAreaOpened(QTextEdit *textArea) override { TextAreaManual_Open(textArea); }
    bool textAreaKeyDown(QTextEdit *textArea, const QString &key) override
    {
        return TextAreaManual_KeyDown(textArea, key);
    }

private:
    ManualWindow();
};
