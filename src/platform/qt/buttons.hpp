#pragma once
// Buttons of the screens: each named, so widget tests find it, and added to its row or column.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

namespace kvl {

template <typename Action>
QPushButton* addButton(QBoxLayout* layout, QWidget* owner, const char* name, const char* caption,
                       Action action) {
    auto* button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(QString::fromUtf8(name));
    QObject::connect(button, &QPushButton::clicked, owner, action);
    layout->addWidget(button);
    return button;
}

} // namespace kvl
