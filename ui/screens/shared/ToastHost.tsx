// The one toast host: bottom right, 320 px toasts that close after 5 s, pause while hovered or
// while the window is not focused, stack newer below older, and take the resolved light or dark
// style. Installing it routes the interface core's toasts here; an error's detail (why it
// failed) stands under its text.
import { ToastContainer, toast } from "react-toastify";
import "react-toastify/dist/ReactToastify.css";
import { setNotifier } from "../../core";
import { ToastMessage } from "./ToastMessage";

setNotifier({
  success: (text) => toast.success(text),
  info: (text) => toast.info(text),
  error: (text, detail) => toast.error(detail ? <ToastMessage text={text} detail={detail} /> : text),
});

export function ToastHost({ theme }: { theme: "light" | "dark" }) {
  return (
    <ToastContainer
      position="bottom-right"
      autoClose={5000}
      newestOnTop={false}
      closeOnClick={false}
      pauseOnHover
      pauseOnFocusLoss
      draggable={false}
      theme={theme}
    />
  );
}
