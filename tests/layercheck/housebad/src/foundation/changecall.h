// The one list of changing methods, as the program keeps it.
inline const QStringList kChangingMethods = {
    QStringLiteral("DelFile"),  QStringLiteral("EditPsw"),  QStringLiteral("UploadFile02"),
    QStringLiteral("DelDir"),   QStringLiteral("UploadBlog"), QStringLiteral("EditBlog"),
    QStringLiteral("DelBlog"),
};

std::optional<QString> SendChange(ChangeCall& change, const ChangeCall::Send& call, const ChangeCall::LookUp& look);
