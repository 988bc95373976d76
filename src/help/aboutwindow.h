#pragma once
// The about window: the about text in a window of its own.

#include "help/helpwindow.h"

class AboutWindow : public HelpWindow {
    Q_OBJECT
public:
    // The open about window; creates, opens and shows a new one when none is open.
    static AboutWindow &instance();
    static bool exists();

    ~AboutWindow() override;

    virtual void TextAreaAbout_Open(QTextEdit *textArea);
    virtual bool TextAreaAbout_KeyDown(QTextEdit *textArea, const QString &key);

    void Event_Close() override;

protected:
    void textAreaOpened(QTextEdit *textArea) override { TextAreaAbout_Open(textArea); }
    bool textAreaKeyDown(QTextEdit *textArea, const QString &key) override
    {
        return TextAreaAbout_KeyDown(textArea, key);
    }

private:
    AboutWindow();
};
