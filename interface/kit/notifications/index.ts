export { NotificationHost } from "./NotificationHost";
export {
  showPlainSuccess,
  showSuccessToast,
  showToastCard,
  ToastCard,
  type ToastCardProps,
  type ToastCardVariant,
} from "./ToastCard";
export { errorToastText, showErrorText, showErrorToast, type ErrorLike } from "./errorToasts";
export { failureMessage } from "./failureMessage";
