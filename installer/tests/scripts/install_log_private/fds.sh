# the files this shell holds open, as setup started it
for f in /proc/$$/fd/*; do readlink "$f"; done > fds.txt
