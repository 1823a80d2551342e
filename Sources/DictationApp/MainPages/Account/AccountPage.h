#pragma once

#include "Kit/PageKit/RebuildingView.h"

namespace zorvi::app {

class AppButton;
class AccountPanelModel;
class SyncChipView;
class TextLabel;

// The settings window's account panel. Signed in: the avatar, name and
// address with the sync chip, the certificate row once the user has dictated
// 1,000 words, and at the bottom "Sign out" and "Delete account…". Signed
// out: one line and "Sign in…". It keeps nothing: every change of the
// model builds it again.
class AccountPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit AccountPage(AccountPanelModel& model, QWidget* parent = nullptr);

    // Present in the content that has them.
    SyncChipView* syncChip() const { return m_chip; }
    AppButton* certificateButton() const { return m_certificate; }
    AppButton* signOutButton() const { return m_signOut; }
    AppButton* deleteButton() const { return m_delete; }
    AppButton* signInButton() const { return m_signIn; }
    TextLabel* titleLine() const { return m_title; }
    TextLabel* addressLine() const { return m_address; }

protected:
    QWidget* build() override;

private:
    QWidget* signedIn();
    QWidget* signedOut();
    QWidget* identity();
    QWidget* certificateCard();

    AccountPanelModel& m_model;
    SyncChipView* m_chip {nullptr};
    AppButton* m_certificate {nullptr};
    AppButton* m_signOut {nullptr};
    AppButton* m_delete {nullptr};
    AppButton* m_signIn {nullptr};
    TextLabel* m_title {nullptr};
    TextLabel* m_address {nullptr};
};

} // namespace zorvi::app
